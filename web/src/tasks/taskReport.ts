// The task report: its counters, its rows, and the two forms it leaves the app in, a CSV file and a
// printable page. Both are built here from plain data so they can be checked without a browser.
import type { Issue } from '../core/entities';
import type { Language } from '../frame/i18n';
import { isIssueClosed } from './isIssueClosed';
import { issueAssigneeIds } from './issueRules';

export interface TaskStats {
  total: number;
  pending: number;
  completed: number;
  overdue: number;
  today: number;
  inProgress: number;
  waiting: number;
  important: number;
}

const DAY_MS = 86_400_000;

/** Counts of the tasks on the local day `today` (YYYY-MM-DD). */
export function taskStats(tasks: readonly Issue[], today: string): TaskStats {
  const noon = new Date(`${today}T12:00:00`).getTime();
  const stats: TaskStats = { total: tasks.length, pending: 0, completed: 0, overdue: 0, today: 0, inProgress: 0, waiting: 0, important: 0 };
  for (const task of tasks) {
    if (task.status === 'done') stats.completed += 1;
    if (isIssueClosed(task)) continue;
    stats.pending += 1;
    const overdue = !!task.dueDate && task.dueDate < today;
    if (overdue) stats.overdue += 1;
    if (task.dueDate === today) stats.today += 1;
    if (task.status === 'in_progress') stats.inProgress += 1;
    if (task.status === 'waiting') stats.waiting += 1;
    const since = task.statusSince ? new Date(task.statusSince).getTime() : Number.NaN;
    // A task that has sat in one status for two whole days needs a look even without a due date.
    if (overdue || Math.floor((noon - since) / DAY_MS) >= 2) stats.important += 1;
  }
  return stats;
}

const pick = (lang: Language, spanish: string, english: string) => (lang === 'en' ? english : spanish);

const statusTexts: Record<Issue['status'], [string, string]> = {
  open: ['Pendiente', 'Open'],
  in_progress: ['En curso', 'In progress'],
  waiting: ['Esperando', 'Waiting'],
  done: ['Completada', 'Completed'],
  cancelled: ['Cancelada', 'Cancelled'],
};

export function reportStatusLabel(status: Issue['status'], lang: Language): string {
  const [spanish, english] = statusTexts[status];
  return pick(lang, spanish, english);
}

export interface TaskReportOptions {
  title: string;
  scope: string;
  generatedAt: string;
  today: string;
  lang: Language;
  /** Only this person's tasks; all assigned ones without it. */
  userId?: string;
  personName: (id: string) => string;
  conversationName: (conversationId: string | null) => string;
}

export interface TaskReportRow {
  id: string;
  title: string;
  status: Issue['status'];
  responsible: string;
  conversation: string;
  dueDate: string;
  completedAt: string;
  updatedAt: string;
  parent: string;
  attachments: number;
}

export interface TaskReport {
  title: string;
  scope: string;
  generatedAt: string;
  lang: Language;
  rows: TaskReportRow[];
  stats: TaskStats;
}

/** Tasks nobody is responsible for stay out: the report is about who does what. */
export function buildTaskReport(tasks: readonly Issue[], options: TaskReportOptions): TaskReport {
  const byId = new Map(tasks.map((task) => [task.id, task]));
  const chosen = tasks.filter((task) => {
    const assignees = issueAssigneeIds(task);
    return assignees.length > 0 && (options.userId === undefined || assignees.includes(options.userId));
  });
  const rows = chosen.map((task) => ({
    id: task.id,
    title: task.title,
    status: task.status,
    responsible: issueAssigneeIds(task).map(options.personName).join(', '),
    conversation: options.conversationName(task.conversationId),
    dueDate: task.dueDate ?? '',
    completedAt: task.closedAt ?? '',
    updatedAt: task.updatedAt ?? '',
    parent: (task.parentIssueId && byId.get(task.parentIssueId)?.title) || '',
    attachments: task.attachments?.length ?? 0,
  }));
  return { title: options.title, scope: options.scope, generatedAt: options.generatedAt, lang: options.lang, rows, stats: taskStats(chosen, options.today) };
}

/**
 * One quoted CSV cell. A spreadsheet runs a cell that starts with a formula sign, blanks before it
 * included, so such a text gets an apostrophe in front and stays text.
 */
export function csvCell(value: string | number): string {
  const text = String(value);
  const guarded = /^\s*[=+\-@]/.test(text) ? `'${text}` : text;
  return `"${guarded.replaceAll('"', '""')}"`;
}

const csvHeads: [string, string][] = [
  ['Tarea', 'Task'],
  ['Estado', 'Status'],
  ['Responsables', 'Responsible'],
  ['Chat', 'Chat'],
  ['Fecha límite', 'Due date'],
  ['Completada el', 'Completed at'],
  ['Actualizada el', 'Updated at'],
  ['Tarea principal', 'Parent task'],
  ['Adjuntos', 'Attachments'],
  ['ID de tarea', 'Task ID'],
];

/** With a byte order mark and CR LF lines, as spreadsheets on every desktop read UTF-8 CSV best. */
export function taskReportCsv(report: TaskReport): string {
  const { lang } = report;
  const lines = [
    csvHeads.map(([spanish, english]) => pick(lang, spanish, english)),
    ...report.rows.map((row) => [
      row.title, reportStatusLabel(row.status, lang), row.responsible, row.conversation, row.dueDate,
      row.completedAt, row.updatedAt, row.parent, row.attachments, row.id,
    ]),
  ];
  return `\uFEFF${lines.map((cells) => cells.map(csvCell).join(',')).join('\r\n')}\r\n`;
}

const htmlEntities: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (sign) => htmlEntities[sign] ?? sign);
}

const reportStyle = `
@page { size: A4 landscape; margin: 15mm; }
* { box-sizing: border-box; }
body { font-family: system-ui, sans-serif; color: #1b1d21; margin: 0; padding: 16px; font-size: 12px; }
header { display: flex; justify-content: space-between; align-items: flex-start; gap: 16px; }
.brand { font-weight: 700; letter-spacing: .04em; color: #5b5bd6; }
h1 { margin: 4px 0; font-size: 22px; }
.meta { text-align: right; color: #5f6470; }
.stats { display: flex; gap: 12px; margin: 16px 0; }
.stat { border: 1px solid #d9dbe1; border-radius: 8px; padding: 8px 14px; min-width: 110px; }
.stat-n { font-size: 20px; font-weight: 700; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { text-align: left; vertical-align: top; padding: 6px 8px; border-bottom: 1px solid #e4e6eb; overflow-wrap: anywhere; word-break: break-word; }
th:first-child, td:first-child { width: 35%; }
.sub { color: #5f6470; font-size: 11px; }
footer { margin-top: 16px; color: #5f6470; }
@media print { .print-button { display: none; } body { padding: 0; } }
`;

/** The printable page; every text from tasks, people and the user is escaped. */
export function taskReportHtml(report: TaskReport): string {
  const { lang, stats } = report;
  const t = (spanish: string, english: string) => escapeHtml(pick(lang, spanish, english));
  const counters: [number, string][] = [
    [stats.total, t('Asignadas', 'Assigned')],
    [stats.pending, t('Pendientes', 'Pending')],
    [stats.completed, t('Completadas', 'Completed')],
    [stats.overdue, t('Vencidas', 'Overdue')],
  ];
  const body = report.rows.length
    ? report.rows
        .map((row) => {
          const under = [
            row.parent ? `<div class="sub">↳ ${escapeHtml(row.parent)}</div>` : '',
            row.attachments ? `<div class="sub">${row.attachments} ${t('adjuntos', 'attachments')}</div>` : '',
          ].join('');
          return `<tr><td><strong>${escapeHtml(row.title)}</strong>${under}</td><td>${escapeHtml(row.responsible)}</td><td>${escapeHtml(row.conversation)}</td><td>${escapeHtml(reportStatusLabel(row.status, lang))}</td><td>${escapeHtml(row.dueDate || '—')}</td></tr>`;
        })
        .join('\n')
    : `<tr><td colspan="5">${t('No hay tareas asignadas en este alcance.', 'No assigned tasks in this scope.')}</td></tr>`;
  return `<!doctype html>
<html lang="${lang}">
<head>
<meta charset="utf-8">
<title>${escapeHtml(report.title)}</title>
<style>${reportStyle}</style>
</head>
<body>
<header>
<div><div class="brand">tolmur</div><h1>${escapeHtml(report.title)}</h1><div>${escapeHtml(report.scope)}</div></div>
<div class="meta"><div>${t('Generado', 'Generated')}: ${escapeHtml(report.generatedAt)}</div><div>${t('Informe de actividad de tareas', 'Task activity report')}</div></div>
</header>
<div class="stats">${counters.map(([n, label]) => `<div class="stat"><div class="stat-n">${n}</div><div>${label}</div></div>`).join('')}</div>
<table>
<thead><tr><th>${t('Tarea / principal', 'Task / parent')}</th><th>${t('Responsables', 'Responsible')}</th><th>Chat</th><th>${t('Estado', 'Status')}</th><th>${t('Fecha límite', 'Due date')}</th></tr></thead>
<tbody>
${body}
</tbody>
</table>
<footer>Tolmur · ${t('Modelo común de informe para el equipo. Incluye solo tareas visibles para quien exporta.', 'Common team report template. Contains only tasks visible to the person exporting.')}</footer>
<p><button type="button" class="print-button">${t('Imprimir / Guardar como PDF', 'Print / Save as PDF')}</button></p>
</body>
</html>
`;
}

/**
 * The tasks the home card counts: the report, with the store's copies where they are as new or newer,
 * without the hidden ones, and only those of `userId`.
 */
export function mergeReportTasks(report: readonly Issue[], held: Readonly<Record<string, Issue>>, hidden: ReadonlySet<string>, userId: string): Issue[] {
  const merged = new Map(report.map((task) => [task.id, task]));
  for (const task of Object.values(held)) {
    const reported = merged.get(task.id);
    if (!reported || (reported.updatedAt ?? '') <= (task.updatedAt ?? '')) merged.set(task.id, task);
  }
  return [...merged.values()].filter((task) => !hidden.has(task.id) && issueAssigneeIds(task).includes(userId));
}
