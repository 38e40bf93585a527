// Today: a greeting, what waits for the user, their tasks and the latest activity.
import { useEffect, type ReactNode } from 'react';
import { openIssueDetail } from '../../tasks';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { TodayEvents } from '../../calls/calendar/EventLists';
import { RemindersPanel } from '../../conversations/schedule/reminders';
import { openNewSpaceDialog } from '../../groups/openNewSpaceDialog';
import { IssueRow } from '../../tasks/IssueRow';
import { MyTasksSummary } from '../../tasks/MyTasksSummary';
import { MailNudge } from '../../mail/MailNudge';
import { currentLocale, translate } from '../../frame/i18n';
import { firstName, useMinuteClock } from '../../frame/kit';
import { openOverlayFrom } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { ConversationCard } from './ConversationCard';
import { greetingKey, myTasks, todaySummary } from './today';

function Stat({ label, n, dark }: { label: string; n: number; dark?: boolean }) {
  return (
    <div className={dark ? 'stat dark' : 'stat'}>
      <div className="stat-n">{n}</div>
      <div className="stat-label">{label}</div>
    </div>
  );
}

function Section({ title, children }: { title: ReactNode; children: ReactNode }) {
  return (
    <section className="today-section">
      <h2>{title}</h2>
      {children}
    </section>
  );
}

const openTask = (id: string) => openIssueDetail(id);

export function TodayScreen() {
  const data = useClientStore((s) => s.data);
  const issues = useClientStore((s) => s.issues);
  const queued = useClientStore((s) => s.pending.length);
  useMinuteClock();
  useEffect(() => {
    clientStore.loadIssues({ mine: true }).catch(() => undefined);
  }, []);
  if (!data) return null;
  const now = new Date();
  const date = now.toLocaleDateString(currentLocale(), { weekday: 'long', day: 'numeric', month: 'long' });
  const myFirstName = firstName(data.me.name);
  const tasks = myTasks(data, issues);
  const waiting = data.conversations.filter((c) => (c.unread ?? 0) > 0);
  const totalUnread = waiting.reduce((sum, c) => sum + (c.unread ?? 0), 0);
  const recent = data.conversations.filter((c) => c.lastMessageAt).slice(0, 6);
  const workspaces = data.workspaces ?? [];
  const newSpace = (
    <div className="row">
      <button type="button" className="btn primary" onClick={() => openNewSpaceDialog()}>
        {translate('today.newSpace')}
      </button>
      <button
        type="button"
        className="btn"
        onClick={() => void openOverlayFrom(() => import('../../groups/JoinByCodeDialog'), (dialogs, close) => <dialogs.JoinByCodeDialog onClose={close} />)}
      >
        {translate('join.title')}
      </button>
    </div>
  );
  return (
    <div className="page">
      <div className="page-narrow today">
        <p className="today-date">{date.charAt(0).toUpperCase() + date.slice(1)}</p>
        <h1>{`${translate(greetingKey(now.getHours()))}, ${myFirstName}.`}</h1>
        <p className="today-summary">{todaySummary(data)}</p>
        <MyTasksSummary />
        <MailNudge />
        <div className="stats">
          <Stat label={translate('today.unread')} n={totalUnread} dark />
          <Stat label={translate('today.waiting')} n={waiting.length} dark />
          <Stat label={translate('today.spaces')} n={workspaces.length} />
          <Stat label={translate('issue.yours')} n={tasks.length} />
        </div>
        {workspaces.length === 0 ? (
          <div className="card today-start">
            <h2>{translate('today.startTitle')}</h2>
            <p>{translate('today.startBody')}</p>
            {newSpace}
          </div>
        ) : (
          <div className="cols">
            <div>
              <Section title={<>{translate('today.waiting')} <span className="muted">{waiting.length}</span></>}>
                {waiting.length > 0 ? waiting.map((c) => <ConversationCard key={c.id} c={c} />) : <p className="muted">{translate('today.nothing')}</p>}
              </Section>
            </div>
            <div>
              <TodayEvents />
              <RemindersPanel />
              <Section
                title={
                  <>
                    {translate('issue.yours')}{' '}
                    <button type="button" className="btn small ghost" onClick={() => navigate('/asuntos')}>
                      {translate('nav.issues') + ' ›'}
                    </button>
                  </>
                }
              >
                <div className="today-tasks">
                  {tasks.length > 0 ? (
                    tasks.slice(0, 5).map((i) => <IssueRow key={i.id} i={i} onOpen={openTask} />)
                  ) : (
                    <p className="muted">{translate('issue.yoursEmpty')}</p>
                  )}
                </div>
              </Section>
              <Section title={translate('today.recent')}>
                {recent.map((c) => (
                  <ConversationCard key={c.id} c={c} />
                ))}
              </Section>
              {newSpace}
            </div>
          </div>
        )}
        {queued > 0 ? <p className="muted today-queued">{`${translate('today.queued')}: ${queued}`}</p> : null}
      </div>
    </div>
  );
}
