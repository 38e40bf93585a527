import { describe, expect, it } from 'vitest';
import type { Issue } from '../core/entities';
import { buildTaskReport, csvCell, escapeHtml, mergeReportTasks, taskReportCsv, taskReportHtml, taskStats, type TaskReportOptions } from './taskReport';

const task = (id: string, fields: Partial<Issue> = {}): Issue => ({ id, title: `Tarea ${id}`, status: 'open', conversationId: 'c1', assigneeIds: ['me'], ...fields });
const names: Record<string, string> = { me: 'Ana', bruno: 'Bruno' };
const options = (extra: Partial<TaskReportOptions> = {}): TaskReportOptions => ({
  title: 'Informe',
  scope: 'Responsable: Ana',
  generatedAt: '5/3/2026, 10:00',
  today: '2026-03-05',
  lang: 'es',
  personName: (id) => names[id] ?? 'Participante',
  conversationName: (id) => (id ? 'Ventas' : 'Personal'),
  ...extra,
});

describe('csvCell', () => {
  it.each<[string | number, string]>([
    ['plain', '"plain"'],
    ['=SUM(1)', `"'=SUM(1)"`],
    ['  -1', `"'  -1"`],
    ['+57 300', `"'+57 300"`],
    ['@ana', `"'@ana"`],
    ['\t=cmd', `"'\t=cmd"`],
    ['a-b = c', '"a-b = c"'],
    ['dice "hola"', '"dice ""hola"""'],
    ['=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['', '""'],
    [3, '"3"'],
  ])('%j is written %s', (value, written) => {
    expect(csvCell(value)).toBe(written);
  });
});

describe('taskReportCsv', () => {
  const tasks = [
    task('t1', { title: '=SUM(1)', assigneeIds: ['me', 'bruno'], dueDate: '2026-03-09', updatedAt: '2026-03-01T10:00:00Z', attachments: [{ id: 'a' } as never] }),
    task('t2', { title: 'Sin responsable', assigneeIds: [] }),
    task('t3', { title: 'De Bruno', assigneeIds: ['bruno'], status: 'done', closedAt: '2026-03-04T09:00:00Z' }),
    task('t4', { title: 'Sub', parentIssueId: 't1', conversationId: null }),
    task('t5', { title: 'Huérfana', parentIssueId: 'elsewhere', assigneeIds: ['ghost'] }),
  ];

  it('begins with a byte order mark, ends every line with CR LF and quotes every cell', () => {
    const csv = taskReportCsv(buildTaskReport(tasks, options()));
    expect(csv.startsWith('\uFEFF"Tarea","Estado","Responsables","Chat","Fecha límite","Completada el","Actualizada el","Tarea principal","Adjuntos","ID de tarea"\r\n')).toBe(true);
    const lines = csv.slice(1).split('\r\n');
    expect(lines.pop()).toBe('');
    expect(csv.replaceAll('\r\n', '')).not.toMatch(/[\r\n]/);
    for (const line of lines) expect(line).toMatch(/^"[^]*"$/);
    expect(lines[1]).toBe(`"'=SUM(1)","Pendiente","Ana, Bruno","Ventas","2026-03-09","","2026-03-01T10:00:00Z","","1","t1"`);
  });

  it('lists, for the user, his tasks with every responsible and leaves out the unassigned ones', () => {
    const mine = buildTaskReport(tasks, options({ userId: 'me' }));
    expect(mine.rows.map((row) => [row.id, row.responsible, row.parent])).toEqual([['t1', 'Ana, Bruno', ''], ['t4', 'Ana', '=SUM(1)']]);
    const team = buildTaskReport(tasks, options());
    expect(team.rows.map((row) => row.id)).toEqual(['t1', 't3', 't4', 't5']);
    expect(team.rows[3]).toMatchObject({ responsible: 'Participante', parent: '' });
    expect(team.stats).toMatchObject({ total: 4, pending: 3, completed: 1 });
  });

  it('speaks English when the report does', () => {
    const csv = taskReportCsv(buildTaskReport([task('t3', { status: 'done' })], options({ lang: 'en' })));
    expect(csv.split('\r\n').slice(0, 2)).toEqual([
      '\uFEFF"Task","Status","Responsible","Chat","Due date","Completed at","Updated at","Parent task","Attachments","Task ID"',
      '"Tarea t3","Completed","Ana","Ventas","","","","","0","t3"',
    ]);
  });
});

describe('taskReportHtml', () => {
  it('holds hostile texts as text', () => {
    names.evil = `<img src=x onerror="alert(1)">`;
    const html = taskReportHtml(
      buildTaskReport([task('t1', { title: '<b>x</b>', assigneeIds: ['evil'] }), task('t2', { title: "O'Neil & co", parentIssueId: 't1' })], options({ title: '<b>x</b>', scope: '<script>alert(1)</script>' })),
    );
    delete names.evil;
    expect(html).toContain('<title>&lt;b&gt;x&lt;/b&gt;</title>');
    expect(html).toContain('<h1>&lt;b&gt;x&lt;/b&gt;</h1>');
    expect(html).toContain('<strong>&lt;b&gt;x&lt;/b&gt;</strong>');
    expect(html).toContain('↳ &lt;b&gt;x&lt;/b&gt;');
    expect(html).toContain('O&#39;Neil &amp; co');
    expect(html).toContain('&lt;img src=x onerror=&quot;alert(1)&quot;&gt;');
    expect(html).not.toMatch(/<b>|<img|<script>/);
    const page = new DOMParser().parseFromString(html, 'text/html');
    expect(page.title).toBe('<b>x</b>');
    expect(page.querySelector('tbody strong')?.textContent).toBe('<b>x</b>');
  });

  it('shows the counters, the empty scope and the English texts', () => {
    const page = new DOMParser().parseFromString(taskReportHtml(buildTaskReport([task('t1', { assigneeIds: [] })], options({ lang: 'en' }))), 'text/html');
    expect(page.documentElement.lang).toBe('en');
    expect([...page.querySelectorAll('.stat')].map((s) => s.textContent)).toEqual(['0Assigned', '0Pending', '0Completed', '0Overdue']);
    expect(page.querySelector('tbody')?.textContent?.trim()).toBe('No assigned tasks in this scope.');
    expect(page.querySelector('.print-button')?.textContent).toBe('Print / Save as PDF');
  });

  it('escapes the five signs', () => {
    expect(escapeHtml(`&<>"'`)).toBe('&amp;&lt;&gt;&quot;&#39;');
  });
});

describe('taskStats', () => {
  // Local times: noon of 5 March is the measure of "two whole days".
  const since = (local: string) => new Date(local).toISOString();
  it.each<[string, Partial<Issue>, Partial<ReturnType<typeof taskStats>>]>([
    ['unchanged since two days before noon, no due date', { statusSince: since('2026-03-03T12:00:00') }, { important: 1, overdue: 0 }],
    ['changed a minute later', { statusSince: since('2026-03-03T12:01:00') }, { important: 0 }],
    ['overdue', { dueDate: '2026-03-04', statusSince: since('2026-03-05T08:00:00') }, { important: 1, overdue: 1 }],
    ['due today, in progress', { dueDate: '2026-03-05', status: 'in_progress' }, { today: 1, inProgress: 1, important: 0 }],
    ['waiting', { status: 'waiting' }, { waiting: 1, pending: 1 }],
    ['done long ago', { status: 'done', dueDate: '2026-01-01', statusSince: since('2026-01-01T00:00:00') }, { completed: 1, pending: 0, overdue: 0, important: 0 }],
    ['cancelled', { status: 'cancelled' }, { total: 1, pending: 0, completed: 0 }],
  ])('%s', (_name, fields, expected) => {
    expect(taskStats([task('t', fields)], '2026-03-05')).toMatchObject(expected);
  });
});

describe('mergeReportTasks', () => {
  it('takes the store copy unless the report is newer, drops hidden tasks and keeps only the user', () => {
    const report = [
      task('older', { title: 'report', updatedAt: '2026-03-01' }),
      task('newer', { title: 'report', updatedAt: '2026-03-03' }),
      task('same', { title: 'report', updatedAt: '2026-03-02' }),
      task('gone', { updatedAt: '2026-03-02' }),
      task('theirs', { assigneeIds: ['bruno'] }),
    ];
    const held = {
      older: task('older', { title: 'store', updatedAt: '2026-03-02' }),
      newer: task('newer', { title: 'store', updatedAt: '2026-03-02' }),
      same: task('same', { title: 'store', updatedAt: '2026-03-02' }),
      added: task('added', { title: 'store' }),
    };
    const merged = mergeReportTasks(report, held, new Set(['gone']), 'me');
    expect(merged.map((t) => `${t.id}:${t.title}`)).toEqual(['older:store', 'newer:report', 'same:store', 'added:store']);
  });
});
