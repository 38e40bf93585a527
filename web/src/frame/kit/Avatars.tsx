// Avatars of people, agents, organizations and conversations.
import type { ReactNode } from 'react';
import type { Conversation, Organization, Person } from '../../core/entities';
import { absoluteUrl } from '../../core/helpers';
import { translate } from '../i18n';
import { withBase } from '../router';
import { personColor } from './colors';
import { assistantUserId, isDerivedThread, isSideChat } from './lookups';
import { useMinuteClock } from './minuteClock';
import { initials } from './titles';
import './kit.css';

const AVAILABILITY: Record<string, { emoji: string; key: string }> = {
  available: { emoji: '🟢', key: 'avail.available' },
  busy: { emoji: '🔴', key: 'avail.busy' },
  focus: { emoji: '🎯', key: 'avail.focus' },
  dnd: { emoji: '🌙', key: 'avail.dnd' },
  rest: { emoji: '🛌', key: 'avail.rest' },
};

/** The badge a person's availability shows now, or null when it has none or it has ended. */
export function availabilityBadge(person: Person | null | undefined, now = Date.now()) {
  const availability = person?.availability;
  if (!availability?.mode) return null;
  if (availability.until && Date.parse(availability.until) <= now) return null;
  const known = AVAILABILITY[availability.mode];
  if (!known) return null;
  return { emoji: known.emoji, label: translate(known.key) };
}

function RobotGlyph({ size }: { size: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.8" aria-hidden="true">
      <path d="M12 3v3" strokeLinecap="round" />
      <circle cx="12" cy="2.6" r="1" fill="currentColor" stroke="none" />
      <rect x="4.5" y="6.5" width="15" height="12" rx="3.5" />
      <circle cx="9.3" cy="11.8" r="1.3" fill="currentColor" stroke="none" />
      <circle cx="14.7" cy="11.8" r="1.3" fill="currentColor" stroke="none" />
      <path d="M9.5 15.3h5" strokeLinecap="round" />
    </svg>
  );
}

function Photo({ url, radius }: { url: string; radius: string }) {
  return (
    <img
      src={absoluteUrl(url)}
      alt=""
      loading="lazy"
      draggable={false}
      style={{ position: 'absolute', inset: 0, width: '100%', height: '100%', objectFit: 'cover', borderRadius: radius }}
    />
  );
}

export function AgentAvatar({ person, size }: { person: Person; size: number }) {
  const label = translate('personCard.aiAgent');
  const radius = `${Math.round(0.3 * size)}px`;
  return (
    <span
      className="avatar agent-avatar"
      title={`${person.name} · ${label}`}
      style={{ width: size, height: size, borderRadius: radius }}
    >
      {person.avatarUrl ? <Photo url={person.avatarUrl} radius={radius} /> : <RobotGlyph size={Math.round(0.62 * size)} />}
      {person.avatarUrl && size >= 22 ? (
        <span className="agent-badge" role="img" aria-label={label}>
          <RobotGlyph size={10} />
        </span>
      ) : null}
    </span>
  );
}

export function PersonAvatar({ person, size = 34 }: { person?: Person | null; size?: number }) {
  const minute = useMinuteClock();
  if (person?.id === assistantUserId) {
    return (
      <span className="avatar qx-avatar" style={{ width: size, height: size }}>
        <img src={withBase('/qx-mark.svg')} alt="qx" width={size} height={size} draggable={false} />
      </span>
    );
  }
  if (person?.kind === 'agent') return <AgentAvatar person={person} size={size} />;
  const badge = availabilityBadge(person, Math.max(Date.now(), minute * 60_000));
  return (
    <span
      className="avatar"
      style={{
        width: size,
        height: size,
        background: person ? personColor(person.id) : 'var(--paper-3)',
        color: person ? '#fff' : 'var(--ink-2)',
        fontSize: 0.36 * size,
      }}
    >
      {person?.avatarUrl ? <Photo url={person.avatarUrl} radius="50%" /> : initials(person?.name ?? '')}
      {badge ? (
        <span className="availability-badge" role="img" title={badge.label} aria-label={badge.label}>
          {badge.emoji}
        </span>
      ) : null}
    </span>
  );
}

export function OrgMark({ org, size = 26 }: { org?: Organization | null; size?: number }) {
  // Without an organization, or with one the service sent without its colours, the box takes the
  // neutral look; an organization without its mark letters still shows the initials of its name.
  const neutral = !org?.colorBg;
  return (
    <span
      className="mark"
      title={org?.name}
      style={{
        width: size,
        height: size,
        background: org?.colorBg ?? 'var(--surface)',
        color: org?.colorFg ?? (neutral ? 'var(--ink-2)' : undefined),
        fontSize: (org ? 0.4 : 0.42) * size,
        border: neutral ? '1px solid var(--line)' : undefined,
      }}
    >
      {org ? org.mark || initials(org.name) : '◦'}
    </span>
  );
}

export function SideChatIcon({ size = 22 }: { size?: number }) {
  const glyph = 0.6 * size;
  return (
    <span className="side-ico" aria-hidden="true" style={{ width: size, height: size, borderRadius: 0.28 * size }}>
      <svg width={glyph} height={glyph} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2.2" strokeLinejoin="round">
        <path d="M4 5h16v11H9l-5 4z" />
      </svg>
    </span>
  );
}

export function ConversationAvatar({ c, size = 22, fallback }: { c: Conversation; size?: number; fallback?: ReactNode }) {
  if (c.avatarUrl) {
    return (
      <img
        className="conv-avatar"
        src={absoluteUrl(c.avatarUrl)}
        alt=""
        width={size}
        height={size}
        loading="lazy"
        draggable={false}
        style={{ borderRadius: c.kind === 'multi' ? '50%' : 0.28 * size }}
      />
    );
  }
  if (fallback) return <>{fallback}</>;
  if (isSideChat(c)) return <SideChatIcon size={size} />;
  const glyph = isDerivedThread(c) ? '⑂' : c.kind === 'internal' ? '◌' : c.level === 'directivo' ? '◆' : '#';
  return <span className="hash">{glyph}</span>;
}
