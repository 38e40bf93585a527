// A run of link-only messages of one author drawn as one row of compact cards, with the menus of the
// messages it stands for.
import { memo, type MouseEvent } from 'react';
import type { Bootstrap, LinkPreview, Message } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { translate } from '../../frame/i18n';
import { firstName, orgById, PersonAvatar, personById, ShownName } from '../../frame/kit';
import { openContextMenuOf, type MenuItem } from '../../frame/overlays';
import { LinkPreviewCard } from './LinkPreviews';
import { previewsOf, webLinksIn } from './linkRules';
import { timeOf } from '../messages/MessageRow';

const MENU_TITLE_UNITS = 48;

/** A message's links as cards show them: its previews, else a bare one per address in its body. */
function linksOf(m: Message): LinkPreview[] {
  const previews = previewsOf(m);
  return previews.length ? previews : webLinksIn(m.body).map((url) => ({ url }));
}

export interface LinkGroupProps {
  d: Bootstrap;
  msgs: readonly Message[];
  onExpand: () => void;
  /** The menu of one message opened at a point, once its items are there. */
  menuFor: (m: Message, at: { x: number; y: number }) => Promise<MenuItem[]>;
}

export const LinkGroup = memo(function LinkGroup({ d, msgs, onExpand, menuFor }: LinkGroupProps) {
  const first = msgs[0];
  const last = msgs[msgs.length - 1];
  const author = personById(d, first.authorId ?? '');
  const org = author?.orgId ? orgById(d, author.orgId)?.name : null;
  const links = msgs.flatMap((m) => linksOf(m).map((p) => ({ m, p })));
  const name = author?.name ?? translate('chat.formerParticipant');
  const groupMenu = (at: { x: number; y: number }): Promise<MenuItem[]> =>
    msgs.length === 1
      ? menuFor(first, at)
      : Promise.all(links.map(({ m }) => menuFor(m, at))).then((menus) =>
          links.map(({ p }, i) => ({ label: `🔗${cutCodeUnits(p.title || p.url, MENU_TITLE_UNITS)}`, items: menus[i] })),
        );
  const openMenu = (at: { x: number; y: number }, items: (at: { x: number; y: number }) => Promise<MenuItem[]>) => openContextMenuOf(at.x, at.y, items(at));
  const openAt = (event: MouseEvent, items: (at: { x: number; y: number }) => Promise<MenuItem[]>) => {
    event.preventDefault();
    event.stopPropagation();
    openMenu({ x: event.clientX, y: event.clientY }, items);
  };
  return (
    <div
      className="msg msg-links"
      id={`msg-${first.conversationId}-${last.seq}`}
      data-seq={last.seq}
      data-first-seq={first.seq}
      onContextMenu={(event) => openAt(event, groupMenu)}
    >
      <div className="msg-gutter">
        <PersonAvatar person={author} size={34} />
      </div>
      <div className="msg-main">
        <div className="msg-meta small">
          <b className="msg-author"><ShownName name={name} /></b>
          {org ? <span className="muted">{org}</span> : null}
          <time className="muted" dateTime={first.createdAt}>{timeOf(first.createdAt)}</time>
        </div>
        <div className="link-group-head">
          <span>🔗 {translate('link.groupShared', { name: firstName(name), n: links.length })}</span>
          <button type="button" className="link-btn small link-group-expand" onClick={onExpand}>
            {translate('link.groupExpand')}
          </button>
          <button type="button" className="icon-btn link-group-more" title={translate('menu.open')} aria-label={translate('menu.open')} onClick={(event) => {
            const box = event.currentTarget.getBoundingClientRect();
            openMenu({ x: box.left, y: box.bottom + 4 }, groupMenu);
          }}>
            ⋯
          </button>
        </div>
        <div className="link-previews">
          {links.map(({ m, p }, i) => (
            <div key={`${m.id}:${i}`} data-mid={m.id} onContextMenu={(event) => openAt(event, (at) => menuFor(m, at))}>
              <LinkPreviewCard p={p} mode="compact" />
            </div>
          ))}
        </div>
      </div>
    </div>
  );
});
