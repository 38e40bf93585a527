import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../frame/i18n';
import { columnInputValue, freeFieldValue, freeFields, mergeColumns, readColumns, splitOptions, type TaskColumn } from './taskFields';
import { tableFieldNames } from './IssueTable';
import { intakeToSave } from './TicketIntakeEditor';

beforeEach(() => setLanguage('es'));

const tipo: TaskColumn = { name: 'Tipo', type: 'select', options: ['Bug', 'Mejora'] };

describe('merging the columns of several groups', () => {
  it('keeps the first column of each name, whatever its case, in the groups’ order', () => {
    const first: TaskColumn[] = [{ name: 'Cliente', type: 'text' }, tipo];
    const second: TaskColumn[] = [{ name: 'cliente', type: 'select', options: ['Uni'] }, { name: 'Horas', type: 'number' }, { name: 'TIPO', type: 'checkbox' }];
    expect(mergeColumns([first, second])).toEqual([{ name: 'Cliente', type: 'text' }, tipo, { name: 'Horas', type: 'number' }]);
    expect(mergeColumns([second, first]).map((c) => c.name)).toEqual(['cliente', 'Horas', 'TIPO']);
  });

  it('puts the tasks’ other fields after the columns, those named like a column left out', () => {
    expect(tableFieldNames(['Cliente', 'Tipo'], [{ fields: { tipo: 'Bug', Zona: 'Norte' } }, { fields: { CLIENTE: 'x', Horas: 2, Zona: 'Sur' } }])).toEqual([
      'Cliente',
      'Tipo',
      'Zona',
      'Horas',
    ]);
  });

  it('leaves out answers that are no column, and free fields are those no column names', () => {
    expect(readColumns([{ name: 'Tipo', type: 'select' }, { name: '', type: 'text' }, { name: 'X', type: 'date' }, null])).toEqual([{ name: 'Tipo', type: 'select', options: [] }]);
    expect(freeFields({ tipo: 'Bug', Zona: 'Norte' }, [tipo])).toEqual([['Zona', 'Norte']]);
  });
});

describe('what an edited field sends', () => {
  it.each<[string, 'text' | 'number', string, unknown, unknown]>([
    ['a decimal in a number column', 'number', '3.5', undefined, 3.5],
    ['a cleared number column', 'number', '  ', 4, null],
    ['the same number again', 'number', '4', 4, undefined],
    ['a text column trimmed', 'text', '  Norte ', 'Sur', 'Norte'],
    ['a text column unchanged', 'text', 'Sur ', 'Sur', undefined],
    ['a cleared text column', 'text', '', 'Sur', null],
  ])('%s', (_label, type, text, held, sent) => expect(columnInputValue(type, text, held)).toBe(sent));

  it.each<[string, string, unknown, unknown]>([
    ['a number edited to text stays text', '7a', 7, '7a'],
    ['a number edited to a number stays a number', '8', 7, 8],
    ['a text that reads as a number stays text', '8', 'siete', '8'],
    ['a cleared free field is removed', ' ', 'x', null],
    ['an unchanged free field sends nothing', ' 7 ', 7, undefined],
  ])('free field: %s', (_label, text, held, sent) => expect(freeFieldValue(text, held)).toBe(sent));

  it('splits options at commas and line breaks, dropping blanks', () => {
    expect(splitOptions('Bug, Mejora\nIdea,, ')).toEqual(['Bug', 'Mejora', 'Idea']);
    expect(splitOptions('  ')).toEqual([]);
  });
});

describe('the intake saved with the columns', () => {
  it('keeps only values of dropdowns still offered; none assigned is manual', () => {
    const saved: TaskColumn[] = [{ name: 'Clase', type: 'select', options: ['Bug'] }, { name: 'Nota', type: 'text' }];
    expect(intakeToSave({ assigneeIds: ['qx'], status: 'open', fields: { Tipo: 'Bug', Clase: 'Bug', Nota: 'x' } }, saved)).toEqual({
      assigneeIds: ['qx'],
      status: 'open',
      fields: { Clase: 'Bug' },
    });
    expect(intakeToSave({ assigneeIds: ['qx'], status: 'in_progress', fields: { Clase: 'Otra' } }, saved)?.fields).toEqual({});
    expect(intakeToSave({ assigneeIds: [], status: 'open' }, saved)).toBeNull();
    expect(intakeToSave(null, saved)).toBeNull();
  });
});
