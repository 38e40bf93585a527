import { useMemo } from 'react';
import type { Bootstrap, Conversation, Organization } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { currentLocale, translate, useLanguage } from '../frame/i18n';
import { conversationTitle, OrgMark } from '../frame/kit';
import { workspaceOf } from '../frame/kit/lookups';
import { navigate } from '../frame/router';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { DeriveKindBadge, orgsOfConversation } from '../conversations';
import { traceChains, type TraceNode } from './traceChains';
import './trace.css';

const INDENT_PX = 28;

function Marks({ orgs }: { orgs: readonly Organization[] }) {
  return (
    <>
      {orgs.map((org) => (
        <OrgMark key={org.id} org={org} size={18} />
      ))}
    </>
  );
}

const returnedDay = (iso: string) => new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short' }).format(new Date(iso));

function TraceNodeButton({ data, node }: { data: Bootstrap; node: TraceNode }) {
  const c: Conversation = node.conv;
  const state = node.depth === 0 ? null : c.returnedAt ? 'is-back' : 'is-open';
  return (
    <button type="button" className={`trace-node${state ? ` ${state}` : ''}`} style={{ marginLeft: node.depth * INDENT_PX }} data-conversation-id={c.id} onClick={() => navigate(`/c/${c.id}`)}>
      <span className="trace-node-head">
        <span className="trace-node-title">{conversationTitle(data, c)}</span>
        {node.depth > 0 && (c.parentId || c.deriveKind) ? <DeriveKindBadge kind={c.deriveKind} /> : null}
        {state === 'is-back' && c.returnedAt ? <span className="trace-state">{`↩ ${translate('trazo.returnedOn', { date: returnedDay(c.returnedAt) })}`}</span> : null}
        {state === 'is-open' ? <span className="trace-state">{`● ${translate('trazo.open')}`}</span> : null}
      </span>
      {c.deriveReason ? <span className="muted small trace-reason">{c.deriveReason}</span> : null}
      <span className="muted small trace-orgs">
        <Marks orgs={orgsOfConversation(data, c)} />
        {` · ${c.memberIds?.length ?? 0}`}
      </span>
    </button>
  );
}

/** Every chain of branched conversations the user can see. */
export function TraceScreen() {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const chains = useMemo(() => (data ? traceChains(data.conversations) : []), [data]);
  return (
    <ScreenPage title={translate('nav.trazo')}>
      <p className="muted">{translate('trazo.sub')}</p>
      {data && chains.length === 0 ? <p className="empty">{translate('trazo.empty')}</p> : null}
      {data
        ? chains.map((chain) => {
            const root = chain[0].conv;
            const orgs = new Map<string, Organization>();
            for (const node of chain) for (const org of orgsOfConversation(data, node.conv)) orgs.set(org.id, org);
            return (
              <section key={root.id} className="card trace-chain" data-root={root.id}>
                <div className="trace-chain-head">
                  <b className="trace-root">{conversationTitle(data, root)}</b>
                  <span className="muted small">{workspaceOf(data, root)?.name ?? ''}</span>
                  <span className="muted small trace-count">{translate('trazo.tramos', { n: chain.length })}</span>
                  <span className="trace-companies" title={translate('trazo.companies')}>
                    <Marks orgs={[...orgs.values()]} />
                  </span>
                </div>
                <div className="trace-nodes">
                  {chain.map((node) => (
                    <TraceNodeButton key={node.conv.id} data={data} node={node} />
                  ))}
                </div>
              </section>
            );
          })
        : null}
    </ScreenPage>
  );
}
