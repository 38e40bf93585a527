// A group's task columns and the fields of tasks: the column types, how the columns of several groups
// merge, which field belongs to which column, and what an edited input sends. Pure functions.
import type { Issue } from '../core/entities';
import { translate } from '../frame/i18n';
import { fieldValueText } from './issueLists';

export type TaskColumnType = 'select' | 'text' | 'number' | 'checkbox';

export interface TaskColumn {
  name: string;
  type: TaskColumnType;
  options?: string[];
}

export const MAX_COLUMNS = 30;
export const MAX_FIELDS = 30;

export const taskColumnTypes: readonly TaskColumnType[] = ['select', 'text', 'number', 'checkbox'];

export function taskColumnTypeLabel(type: TaskColumnType): string {
  switch (type) {
    case 'select':
      return translate('columns.dropdown');
    case 'text':
      return translate('columns.text');
    case 'number':
      return translate('columns.number');
    case 'checkbox':
      return translate('columns.checkbox');
  }
}

const sameName = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The service's answer as columns: entries without a name or a known type are left out. */
export function readColumns(answer: readonly unknown[]): TaskColumn[] {
  const out: TaskColumn[] = [];
  for (const raw of answer) {
    if (!raw || typeof raw !== 'object') continue;
    const { name, type, options } = raw as Record<string, unknown>;
    if (typeof name !== 'string' || !name || !taskColumnTypes.includes(type as TaskColumnType)) continue;
    const column: TaskColumn = { name, type: type as TaskColumnType };
    if (type === 'select') column.options = Array.isArray(options) ? options.filter((o): o is string => typeof o === 'string') : [];
    out.push(column);
  }
  return out;
}

/** The columns of several groups in their order; a name met again, in any case, keeps its first column. */
export function mergeColumns(lists: readonly (readonly TaskColumn[])[]): TaskColumn[] {
  const out: TaskColumn[] = [];
  for (const list of lists) for (const column of list) if (!out.some((c) => sameName(c.name, column.name))) out.push(column);
  return out;
}

export function columnNamed(columns: readonly TaskColumn[], name: string): TaskColumn | undefined {
  return columns.find((c) => sameName(c.name, name));
}

/** The distinct field names of the tasks, in the order first met. */
export function fieldNamesOf(tasks: readonly Pick<Issue, 'fields'>[]): string[] {
  const seen = new Set<string>();
  for (const task of tasks) for (const name of Object.keys(task.fields ?? {})) seen.add(name);
  return [...seen];
}

/** A task's value for a column: the field whose name is the column's, in any case. */
export function columnValue(fields: Issue['fields'], column: Pick<TaskColumn, 'name'>): unknown {
  const entry = Object.entries(fields ?? {}).find(([name]) => sameName(name, column.name));
  return entry?.[1];
}

/** The task's fields that belong to no column. */
export function freeFields(fields: Issue['fields'], columns: readonly TaskColumn[]): [string, unknown][] {
  return Object.entries(fields ?? {}).filter(([name]) => !columnNamed(columns, name));
}

/** What leaving a text or number column's input sends: undefined when nothing changed, null when cleared. */
export function columnInputValue(type: 'text' | 'number', text: string, held: unknown): string | number | null | undefined {
  const next = text.trim();
  if (next === fieldValueText(held)) return undefined;
  if (!next) return null;
  if (type === 'text') return next;
  const number = Number(next);
  return Number.isFinite(number) ? number : undefined;
}

/** What leaving a free field's text sends: a number stays a number while the text still reads as one. */
export function freeFieldValue(text: string, held: unknown): string | number | null | undefined {
  const next = text.trim();
  if (next === fieldValueText(held)) return undefined;
  if (!next) return null;
  if (typeof held === 'number') {
    const number = Number(next);
    if (Number.isFinite(number)) return number;
  }
  return next;
}

/** A dialog row's options text as the column's options: split at commas and line breaks, blanks dropped. */
export function splitOptions(text: string): string[] {
  return text
    .split(/[,\n\r]/)
    .map((o) => o.trim())
    .filter(Boolean);
}
