// The tasks screen's report: the tasks the user can see, exported as a CSV file or as a page to print.
import { useState } from 'react';
import type { Bootstrap, Issue } from '../core/entities';
import { shellBridge } from '../core/shellBridge';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, personById } from '../frame/kit';
import { downloadTextFile } from '../frame/kit/downloadTextFile';
import { Modal } from '../frame/overlays';
import { localDateKey } from '../core/calendarKeys';
import { buildTaskReport, taskReportCsv, taskReportHtml } from './taskReport';

export function TaskReportButton() {
  useLanguage();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [tasks, setTasks] = useState<Issue[] | null>(null);
  const press = () => {
    setBusy(true);
    setError('');
    clientStore
      .issueReport()
      .then(setTasks, (failure: unknown) => setError(errorText(failure)))
      .finally(() => setBusy(false));
  };
  return (
    <>
      <button type="button" className="btn small" disabled={busy} onClick={press}>
        {`⤓ ${translate(busy ? 'report.preparing' : 'report.button')}`}
      </button>
      {error ? (
        <span className="error-line" role="alert">
          {error}
        </span>
      ) : null}
      {tasks ? <TaskReportDialog tasks={tasks} onClose={() => setTasks(null)} /> : null}
    </>
  );
}

function reportNames(data: Bootstrap) {
  return {
    personName: (id: string) => personById(data, id)?.name ?? translate('report.participant'),
    conversationName: (id: string | null) => {
      if (!id) return translate('report.personal');
      const found = data.conversations.find((c) => c.id === id);
      return found ? conversationTitle(data, found) : translate('report.shared');
    },
  };
}

/**
 * Writes the page into a window opened for it. The shell never opens a second view, so there it counts
 * as refused at once, as a browser that blocks the window does.
 */
export function openReportWindow(html: string): boolean {
  const opened = shellBridge() ? null : window.open('', '_blank');
  if (!opened) return false;
  opened.opener = null;
  opened.document.open();
  opened.document.write(html);
  opened.document.close();
  opened.document.querySelector('.print-button')?.addEventListener('click', () => opened.print());
  opened.focus();
  return true;
}

type Scope = 'mine' | 'team';

export function TaskReportDialog({ tasks, onClose }: { tasks: Issue[]; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [title, setTitle] = useState(() => translate('report.defaultTitle'));
  const [scope, setScope] = useState<Scope>('mine');
  const [generatedAt] = useState(() => new Date().toLocaleString(currentLocale()));
  const [error, setError] = useState('');
  if (!data) return null;
  const today = localDateKey();
  const report = buildTaskReport(tasks, {
    title,
    scope: scope === 'mine' ? `${translate('report.responsible')}: ${data.me.name}` : translate('report.teamScope'),
    generatedAt,
    today,
    lang: currentLanguage(),
    ...(scope === 'mine' ? { userId: data.me.id } : {}),
    ...reportNames(data),
  });
  const counters: [string, number][] = [
    ['report.total', report.stats.total],
    ['report.pending', report.stats.pending],
    ['report.completed', report.stats.completed],
    ['report.overdue', report.stats.overdue],
  ];
  const print = () => setError(openReportWindow(taskReportHtml(report)) ? '' : translate('report.refused'));
  return (
    <Modal title={translate('report.dialog')} onClose={onClose}>
      <div className="task-report">
        <label className="field">
          <span>{translate('report.titleLabel')}</span>
          <input className="input" maxLength={120} value={title} onChange={(event) => setTitle(event.target.value)} />
        </label>
        <label className="field">
          <span>{translate('report.assigned')}</span>
          <select className="input" value={scope} onChange={(event) => setScope(event.target.value as Scope)}>
            <option value="mine">{translate('report.mine')}</option>
            <option value="team">{translate('report.team')}</option>
          </select>
        </label>
        <div className="task-report-preview card">
          <p className="eyebrow">tolmur</p>
          <h4>{report.title}</h4>
          <p className="muted">{report.scope}</p>
          <div className="task-report-counters">
            {counters.map(([key, n]) => (
              <div key={key} className="task-report-counter" data-counter={key.slice('report.'.length)}>
                <strong>{n}</strong>
                <span>{translate(key)}</span>
              </div>
            ))}
          </div>
          <p className="muted">{`${translate('report.generated')}: ${generatedAt}`}</p>
        </div>
        <p className="muted">{translate('report.hint')}</p>
        {error ? (
          <p className="error-line" role="alert">
            {error}
          </p>
        ) : null}
        <div className="row">
          <button type="button" className="btn" onClick={() => downloadTextFile(taskReportCsv(report), `tolmur-tareas-${today}.csv`, 'text/csv;charset=utf-8')}>
            {translate('report.csv')}
          </button>
          <button type="button" className="btn primary" onClick={print}>
            {translate('report.print')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
