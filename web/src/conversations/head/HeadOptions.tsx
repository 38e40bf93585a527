// What the conversation head keeps behind its "⋯": the members' companies, then the actions that
// do not earn a place of their own in the head.
import type { ReactNode } from 'react';
import { withEngine } from '../../calls';
import type { Bootstrap, Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { useWideScreen } from '../../frame/grid/hooks';
import { maxGridPanes } from '../../frame/grid/paneKeys';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import { translate } from '../../frame/i18n';
import { isSideChat, OrgMark, orgById, personById } from '../../frame/kit';
import { openContextMenu } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { conversationMenuItems } from './conversationMenuItems';
import { setConversationZoom, useConversationZoom, zoomMax, zoomMin, zoomStep } from '../view/conversationZoom';
import { DetailsToggle } from '../details/DetailsToggle';
import { openChatSettings, openPickPane, openPinsDialog } from './headDialogs';
import { addPeople } from '../../frame/extensions';

export interface HeadOptionsProps {
  conversation: Conversation;
  pane?: PaneFrame;
  embedded: boolean;
  pins: number;
  onJump?: (seq: number) => void;
  onSearch?: () => void;
}

/** The companies of the conversation's members, in the order their people come. */
function memberOrgs(data: Bootstrap, c: Conversation) {
  const ids = new Set<string>();
  for (const id of c.memberIds ?? []) {
    const orgId = personById(data, id)?.orgId;
    if (orgId) ids.add(orgId);
  }
  return [...ids].flatMap((id) => orgById(data, id) ?? []);
}

/** A button of the options; `closes` puts the options away once it ran. */
function Option({ className, icon, label, onClick, closes = true, disabled, children }: { className: string; icon: string; label: string; onClick: (element: HTMLElement) => void; closes?: boolean; disabled?: boolean; children?: ReactNode }) {
  return (
    <button type="button" className={`btn small ghost head-option ${className}`} title={label} aria-label={label} disabled={disabled} data-close-header={closes ? '' : undefined} onClick={(event) => onClick(event.currentTarget)}>
      {`${icon} `}
      {children ?? label}
    </button>
  );
}

function ZoomOptions({ id }: { id: string }) {
  const zoom = useConversationZoom(id);
  return (
    <div className="head-zoom" role="group">
      <Option className="zoom-out" icon="A−" label={translate('zoom.out')} closes={false} disabled={zoom <= zoomMin} onClick={() => setConversationZoom(id, zoom - zoomStep)} />
      <Option className="zoom-in" icon="A+" label={translate('zoom.in')} closes={false} disabled={zoom >= zoomMax} onClick={() => setConversationZoom(id, zoom + zoomStep)} />
      <Option className="zoom-reset" icon="↺" label={translate('zoom.reset')} closes={false} onClick={() => setConversationZoom(id, 1)}>
        {`${translate('zoom.reset')} · ${Math.round(zoom * 100)}%`}
      </Option>
    </div>
  );
}

export function HeadOptions({ conversation: c, pane, embedded, pins, onJump, onSearch }: HeadOptionsProps) {
  const data = useClientStore((s) => s.data);
  const calls = useClientStore((s) => s.data?.features?.calls === true);
  const wide = useWideScreen();
  if (!data) return null;
  const side = isSideChat(c);
  const orgs = memberOrgs(data, c);
  const onTint = pane?.onTint;
  return (
    <div className="head-options">
      {orgs.length > 0 ? (
        <div className="head-orgs">
          {orgs.map((org) => (
            <span key={org.id} className="head-org">
              <OrgMark org={org} size={20} />
              <span className="ellipsis">{org.name}</span>
            </span>
          ))}
        </div>
      ) : null}
      {embedded && pins > 0 && onJump ? (
        <Option className="conv-pins" icon="📌" label={translate('pins.title')} onClick={() => openPinsDialog(c, onJump)}>
          {`${translate('pins.title')} ${pins}`}
        </Option>
      ) : null}
      {embedded && c.canManage === true && c.kind !== 'direct' ? (
        <Option className="head-people" icon="＋" label={translate('bar.people')} onClick={() => addPeople.get()?.(c.id)} />
      ) : null}
      {!embedded ? (
        <Option className="head-customize" icon="🎨" label={translate('chat.customizeChat')} onClick={() => openChatSettings(c)} />
      ) : null}
      {c.workspaceId ? <Option className="head-space" icon="▦" label={translate('chat.space')} onClick={() => navigate(`/w/${c.workspaceId}`)} /> : null}
      {calls && c.canPost !== false && !side ? (
        <Option className="head-video" icon="🎥" label={translate('call.video')} onClick={() => void withEngine((engine) => engine.startCall(c.id, 'video'))} />
      ) : null}
      {!embedded ? <ZoomOptions id={c.id} /> : null}
      {!embedded && wide && (!pane || pane.count < maxGridPanes) ? <Option className="conv-split-add" icon="⊞" label={translate('split.add')} onClick={() => openPickPane(c.id)} /> : null}
      {onSearch ? <Option className="conv-search" icon="🔎" label={translate('csearch.open')} onClick={onSearch} /> : null}
      <Option
        className="conv-menu"
        icon="⋯"
        label={translate('menu.open')}
        onClick={(element) => {
          const box = element.getBoundingClientRect();
          openContextMenu(box.left, box.bottom + 4, conversationMenuItems(c));
        }}
      />
      {pane && onTint ? <Option className="head-tint" icon="🎨" label={translate('tint.title')} onClick={onTint} /> : null}
      {!pane && !embedded ? <DetailsToggle /> : null}
    </div>
  );
}
