import { useEffect, useState } from 'react';
import type { Bootstrap } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, pluralText, translate, useLanguage } from '../frame/i18n';
import { firstName, formatListTime, orgById, personById } from '../frame/kit';
import { navigate } from '../frame/router';
import { ScreenPage } from '../frame/screens/ScreenPage';
import './trace.css';

export interface OversightGroup {
  workspaceId: string;
  workspaceName: string | null;
  organizationIds: string[];
  conversationId: string;
  name?: string | null;
  kind: 'group' | 'internal';
  iAmMember: boolean;
  myOrgMemberIds: string[];
  memberCount: number;
  lastMessageAt: string | null;
}

type Loaded = { state: 'loading' } | { state: 'failed'; error: unknown } | { state: 'ready'; groups: OversightGroup[] };

/** The groups in the order their workspaces first appear, each workspace once. */
export function byWorkspace(groups: readonly OversightGroup[]): { workspaceId: string; groups: OversightGroup[] }[] {
  const sections = new Map<string, OversightGroup[]>();
  for (const group of groups) {
    const list = sections.get(group.workspaceId) ?? [];
    list.push(group);
    sections.set(group.workspaceId, list);
  }
  return [...sections].map(([workspaceId, list]) => ({ workspaceId, groups: list }));
}

/** A workspace's name, with its other companies when they say more than the name does. */
export function workspaceHeading(data: Bootstrap, group: OversightGroup, orgId: string): string {
  const name = group.workspaceName ?? '';
  const others = group.organizationIds
    .filter((id) => id !== orgId)
    .map((id) => orgById(data, id)?.name)
    .filter((n): n is string => !!n)
    .join(', ');
  return others && others.toLowerCase() !== name.toLowerCase() ? `${name} · ${others}` : name;
}


function GroupCard({ data, group }: { data: Bootstrap; group: OversightGroup }) {
  const names = group.myOrgMemberIds
    .map((id) => (id === data.me.id ? data.me.name : personById(data, id)?.name))
    .filter((n): n is string => !!n)
    .map(firstName)
    .join(', ');
  const line = [names, pluralText(group.memberCount, 'over.member', 'over.members'), formatListTime(group.lastMessageAt)].filter(Boolean).join(' · ');
  const open = () =>
    navigate(group.iAmMember ? `/c/${group.conversationId}` : `/ver/${group.conversationId}?n=${encodeURIComponent(group.name ?? '')}`);
  return (
    <button type="button" className="oversight-group" data-conversation-id={group.conversationId} onClick={open}>
      <span aria-hidden="true">{group.kind === 'internal' ? '🔒' : '#'}</span>
      <span className="oversight-group-main">
        <span className="ellipsis">{group.name || translate('chat.aConversation')}</span>
        <span className="muted small">{line}</span>
      </span>
      {group.iAmMember ? null : <span className="chip small">{translate('over.readOnly')}</span>}
      <span aria-hidden="true">›</span>
    </button>
  );
}

/** An administrator's view over the groups where people of one organization take part. */
export function OversightScreen({ orgId }: { orgId: string }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const org = data ? orgById(data, orgId) : null;
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    let current = true;
    clientStore.loadOversight(orgId).then(
      (answer) => {
        if (current) setLoaded({ state: 'ready', groups: answer.groups as OversightGroup[] });
      },
      (error: unknown) => {
        if (current) setLoaded({ state: 'failed', error });
      },
    );
    return () => {
      current = false;
    };
  }, [orgId]);
  return (
    <ScreenPage title={translate('over.title', { org: org?.name ?? '' })}>
      <p className="muted">{translate('over.body')}</p>
      {loaded.state === 'loading' ? <p className="muted">{translate('common.loading')}</p> : null}
      {loaded.state === 'failed' ? <p className="error oversight-error">{errorText(loaded.error)}</p> : null}
      {loaded.state === 'ready' && loaded.groups.length === 0 ? <p className="empty">{translate('over.empty')}</p> : null}
      {loaded.state === 'ready' && data
        ? byWorkspace(loaded.groups).map((section) => (
            <section key={section.workspaceId} className="oversight-ws" data-workspace-id={section.workspaceId}>
              <h2 className="small">{workspaceHeading(data, section.groups[0], orgId)}</h2>
              <div className="list">
                {section.groups.map((group) => (
                  <GroupCard key={group.conversationId} data={data} group={group} />
                ))}
              </div>
            </section>
          ))
        : null}
    </ScreenPage>
  );
}
