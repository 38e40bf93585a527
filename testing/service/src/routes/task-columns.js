// The checks of a group's task columns and ticket intake, and the rule that a task's fields follow the
// columns: a field named like a column (without case) is kept under the column's spelling, and a
// dropdown column takes only its options. Pure functions over the values they are given.
import { fail } from '../http.js';

const TYPES = ['select', 'text', 'number', 'checkbox'];
const MAX_COLUMNS = 30;
const MAX_OPTIONS = 50;
const INTAKE_STATUSES = ['open', 'in_progress'];

const bad = (message) => fail(400, 'invalid_request', message);

function trimmedText(value, min, max, what) {
  const text = typeof value === 'string' ? value.trim() : '';
  if (text.length < min || text.length > max) throw bad(`${what} needs ${min} to ${max} characters`);
  return text;
}

/** The columns as stored: names and options trimmed; anything out of bounds refused whole. */
export function checkColumns(columns) {
  if (!Array.isArray(columns) || columns.length > MAX_COLUMNS) throw bad(`columns takes at most ${MAX_COLUMNS}`);
  return columns.map((column) => {
    if (!column || typeof column !== 'object') throw bad('A column is an object');
    const name = trimmedText(column.name, 1, 60, 'A column name');
    if (!TYPES.includes(column.type)) throw bad('Unknown column type');
    if (column.type !== 'select') return { name, type: column.type };
    const options = column.options ?? [];
    if (!Array.isArray(options) || options.length === 0) throw bad('Una lista desplegable necesita opciones');
    if (options.length > MAX_OPTIONS) throw bad(`A dropdown takes at most ${MAX_OPTIONS} options`);
    return { name, type: 'select', options: options.map((o) => trimmedText(o, 1, 80, 'An option')) };
  });
}

const columnNamed = (columns, name) => columns.find((c) => c.name.toLowerCase() === name.trim().toLowerCase());

/** The intake as stored, or null for manual: 1 to 5 members, a starting status, fields of dropdown columns. */
export function checkIntake(intake, columns, memberIds) {
  if (intake === null) return null;
  if (!intake || typeof intake !== 'object') throw bad('intake is an object or null');
  const assignees = intake.assigneeIds;
  if (!Array.isArray(assignees) || assignees.length < 1 || assignees.length > 5 || assignees.some((id) => typeof id !== 'string')) {
    throw bad('assigneeIds takes 1 to 5 ids');
  }
  if (assignees.some((id) => !memberIds.includes(id))) throw bad('Los responsables deben estar en el chat');
  const status = intake.status ?? 'open';
  if (!INTAKE_STATUSES.includes(status)) throw bad('status is open or in_progress');
  const fields = {};
  for (const [name, value] of Object.entries(intake.fields ?? {})) {
    const column = columnNamed(columns, name);
    if (!column || column.type !== 'select') throw bad(`${name} is not a dropdown column`);
    if (!column.options.includes(value)) throw bad(`«${String(value)}» no es una opción de ${column.name}`);
    fields[column.name] = value;
  }
  return { assigneeIds: [...new Set(assignees)], status, fields };
}

/** A fields patch as the task keeps it: column names spelt as the column, dropdown values among the options. */
export function fieldsByColumns(fields, columns) {
  const out = {};
  for (const [name, value] of Object.entries(fields ?? {})) {
    const column = columnNamed(columns, name);
    if (column?.type === 'select' && value !== null && !column.options.includes(value)) {
      throw bad(`«${String(value)}» no es una opción de ${column.name}`);
    }
    out[column?.name ?? name] = value;
  }
  return out;
}
