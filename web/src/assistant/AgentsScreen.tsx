// The organization's agents: outside AIs with an owner, their connection, alerts, groups and tasks;
// allowed users create them, issue a new token and turn them off.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Bootstrap } from '../core/entities';
import type { OrgAgent, OrgAgentList } from '../core/store/adminRequests';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../frame/i18n';
import { PersonAvatar, ShownName, orgById, useMinuteClock, sessionGuard } from '../frame/kit';
import { openOverlay, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { openIssueDetail } from '../tasks';
import { AgentTokenDialog } from './agents/AgentTokenDialog';
import { NewAgentDialog } from './agents/NewAgentDialog';
import { agentMatches, connectionState, connectionText, formatAgo, taskStatusLabel } from './agents/agentRules';
import './agents/agents.css';

const SEARCH_FROM = 4;

/** Organizations where I hold a role; my primary one first when it is among them. */
export function agentOrganizations(data: Bootstrap) {
  const mine = (data.organizations ?? []).filter((o) => o.myRole);
  const primary = mine.find((o) => o.id === data.me.primaryOrgId);
  return { orgs: mine, first: primary?.id ?? mine[0]?.id ?? null };
}

export function AgentsScreen() {
  useLanguage();
  useMinuteClock();
  const data = useClientStore((s) => s.data);
  const { orgs, first } = data ? agentOrganizations(data) : { orgs: [], first: null };
  const [picked, setPicked] = useState<string | null>(null);
  const orgId = picked && orgs.some((o) => o.id === picked) ? picked : first;
  const [list, setList] = useState<{ orgId: string; answer: OrgAgentList } | null>(null);
  const [failure, setFailure] = useState<{ orgId: string; text: string } | null>(null);
  const [query, setQuery] = useState('');

  // Only the answer to the latest load counts: one for an organization left meanwhile, or an older
  // load of the same one, would take the place of what the screen now asks for.
  const latestLoad = useRef(0);
  const reload = useCallback(() => {
    if (!orgId) return;
    const sameSession = sessionGuard();
    const load = ++latestLoad.current;
    const current = () => latestLoad.current === load && sameSession();
    clientStore.listOrgAgents(orgId).then(
      (answer) => {
        if (!current()) return;
        setList({ orgId, answer });
        setFailure(null);
      },
      (error: unknown) => {
        if (current()) setFailure({ orgId, text: errorText(error) });
      },
    );
  }, [orgId]);
  useEffect(reload, [reload]);

  if (!data) return null;
  const answer = list?.orgId === orgId ? list.answer : null;
  const error = failure?.orgId === orgId ? failure.text : null;
  const agents = answer?.agents ?? [];
  const shownAgents = agents.length >= SEARCH_FROM ? agents.filter((a) => agentMatches(a, query)) : agents;
  const orgName = orgById(data, orgId)?.name || translate('agents.yourCompany');

  return (
    <div className="page">
      <div className="page-narrow list agents-page">
        <div className="page-head">
          <h1>{translate('agents.title')}</h1>
          {answer?.canCreate && orgId ? (
            <div className="page-head-actions">
              <button
                type="button"
                className="btn primary"
                onClick={() => openOverlay((close) => <NewAgentDialog orgId={orgId} onClose={close} onCreated={reload} />)}
              >
                {translate('agents.new')}
              </button>
            </div>
          ) : null}
        </div>
        <p className="muted">{translate('agents.intro')}</p>
        {orgs.length > 1 ? (
          <div className="segmented agents-orgs" role="group">
            {orgs.map((o) => (
              <button key={o.id} type="button" className={o.id === orgId ? 'btn small active' : 'btn small'} aria-pressed={o.id === orgId} onClick={() => setPicked(o.id)}>
                {o.name}
              </button>
            ))}
          </div>
        ) : null}
        {error ? <p className="error" role="alert">{error}</p> : null}
        {!answer && !error ? <p className="muted">{translate('agents.loading')}</p> : null}
        {answer && agents.length > 0 ? (
          <div className="row agents-figures">
            <Figure n={agents.length} label={translate('agents.count')} />
            <Figure n={agents.reduce((sum, a) => sum + a.tasks.open, 0)} label={translate('agents.openTasks')} />
            <Figure n={agents.reduce((sum, a) => sum + a.tasks.done, 0)} label={translate('agents.resolved')} />
          </div>
        ) : null}
        {agents.length >= SEARCH_FROM ? (
          <input type="search" className="input agents-search" placeholder={translate('agents.search')} aria-label={translate('agents.search')} value={query} onChange={(e) => setQuery(e.target.value)} />
        ) : null}
        {answer && agents.length === 0 ? (
          <p className="empty">{`${translate('agents.noneYet', { org: orgName })}${answer.canCreate ? ` ${translate('agents.createFirst')}` : ''}`}</p>
        ) : null}
        {orgId ? shownAgents.map((agent) => <AgentCard key={agent.id} d={data} orgId={orgId} agent={agent} onChanged={reload} />) : null}
      </div>
    </div>
  );
}

function Figure({ n, label }: { n: number; label: string }) {
  return (
    <div className="card agents-figure">
      <b>{n}</b>
      <span className="small muted">{label}</span>
    </div>
  );
}

const creationDate = (iso: string) => new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', year: 'numeric' }).format(new Date(iso));

function AgentCard({ d, orgId, agent, onChanged }: { d: Bootstrap; orgId: string; agent: OrgAgent; onChanged: () => void }) {
  const person = d.people?.find((p) => p.id === agent.id) ?? { id: agent.id, name: agent.name, kind: 'agent' as const, avatarUrl: agent.avatarUrl ?? null };
  const state = connectionState(agent);
  const webhook = agent.webhook ?? null;
  const details = [
    agent.title ?? '',
    agent.owner?.name ? translate('agents.owner', { name: agent.owner.name }) : '',
    translate('agents.since', { date: creationDate(agent.createdAt) }),
  ].filter(Boolean);

  const message = () =>
    clientStore.openDirect(agent.id).then(
      (conversation) => navigate(`/c/${conversation.id}`),
      (error: unknown) => showToast(errorText(error)),
    );
  const rotate = () => {
    if (!window.confirm(translate('agents.confirmRotate', { name: agent.name }))) return;
    clientStore.rotateOrgAgentToken(orgId, agent.id).then(
      ({ token }) => {
        onChanged();
        openOverlay((close) => <AgentTokenDialog name={agent.name} token={token} onClose={close} />);
      },
      (error: unknown) => showToast(errorText(error)),
    );
  };
  const turnOff = () => {
    if (!window.confirm(translate('agents.confirmOff', { name: agent.name }))) return;
    clientStore.disableOrgAgent(orgId, agent.id).then(
      () => {
        showToast(translate('agents.turnedOff', { name: agent.name }));
        onChanged();
      },
      (error: unknown) => showToast(errorText(error)),
    );
  };

  return (
    <article className="card agent-card" data-agent-id={agent.id}>
      <div className="row agent-card-head">
        <PersonAvatar person={person} size={46} />
        <div className="grow agent-who">
          <b className="agent-name">@<ShownName name={agent.name} /></b>
          <div className="row agent-chips">
            <span className={`agent-chip conn ${state}`} data-state={state}>
              {connectionText(agent)}
            </span>
            <span className="agent-chip alert" title={translate(webhook ? (webhook.allMessages ? 'agents.instantTipAll' : 'agents.instantTip') : 'agents.noInstantTip')}>
              {translate(webhook ? (webhook.allMessages ? 'agents.instantAll' : 'agents.instant') : 'agents.noInstant')}
            </span>
          </div>
          <p className="small muted agent-details">{details.join(' · ')}</p>
        </div>
        <div className="row agent-actions">
          <button type="button" className="btn small" onClick={() => void message()}>
            {translate('agents.message')}
          </button>
          {agent.canManage ? (
            <>
              <button type="button" className="btn small" title={translate('agents.rotateTip')} onClick={rotate}>
                {translate('agents.rotate')}
              </button>
              <button type="button" className="btn small danger" onClick={turnOff}>
                {translate('agents.turnOff')}
              </button>
            </>
          ) : null}
        </div>
      </div>
      {agent.canManage && webhook ? (
        <p className="small agent-webhook">
          {`${translate('agents.webhook', { host: webhook.host || '—' })} · `}
          {webhook.pending > 0 ? <span className="danger-text">{translate('agents.undelivered', { n: webhook.pending })}</span> : translate('agents.allDelivered')}
          {webhook.lastDeliveredAt ? ` · ${translate('agents.lastAlert', { ago: formatAgo(webhook.lastDeliveredAt) })}` : ''}
        </p>
      ) : null}
      <div className="row agent-groups-line">
        <span className="small muted">{translate('agents.groups')}</span>
        {agent.groups.map((g) => (
          <button key={g.id} type="button" className="agent-group-chip" onClick={() => navigate(`/c/${g.id}`)}>
            {`# ${g.name || translate('agents.group')}`}
          </button>
        ))}
        {agent.hiddenGroups > 0 ? <span className="small muted">{translate('agents.hiddenGroups', { n: agent.hiddenGroups })}</span> : null}
        {agent.groups.length === 0 && agent.hiddenGroups === 0 ? <span className="small muted">{translate('agents.noGroups')}</span> : null}
      </div>
      <div className="agent-tasks">
        <span className="small muted">{translate('agents.tasks')}</span>{' '}
        <span className="small">{translate('agents.taskCounts', { open: agent.tasks.open, done: agent.tasks.done })}</span>
        {agent.tasks.recent.map((task) => (
          <button key={task.id} type="button" className="row agent-task" data-task-id={task.id} onClick={() => openIssueDetail(task.id, onChanged)}>
            <span className="agent-task-status">{taskStatusLabel(task.status)}</span>
            <span className="grow agent-task-title">{task.title}</span>
            <span className="small muted">{`${task.chat ? `# ${task.chat.name ?? ''} · ` : ''}${formatAgo(task.updatedAt)}`}</span>
          </button>
        ))}
      </div>
    </article>
  );
}
