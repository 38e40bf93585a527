// Up to three members of a conversation, other than me, drawn overlapping.
import type { Conversation } from '../../core/entities';
import { useClientStore } from '../../core/store/clientStore';
import { PersonAvatar, personById } from '../../frame/kit';

const SHOWN = 3;
const SHIFT = 0.55;

export function MemberStack({ c, size = 22 }: { c: Conversation; size?: number }) {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  const others = (c.memberIds ?? []).filter((id) => id !== data.me.id).slice(0, SHOWN);
  const step = SHIFT * size;
  return (
    <span
      className="member-stack"
      aria-hidden="true"
      style={{ position: 'relative', display: 'inline-block', flex: 'none', width: size + Math.max(0, others.length - 1) * step, height: size }}
    >
      {others.map((id, index) => (
        // The first member lies on top.
        <span key={id} style={{ position: 'absolute', top: 0, left: index * step, zIndex: SHOWN - index }}>
          <PersonAvatar person={personById(data, id)} size={size} />
        </span>
      ))}
    </span>
  );
}
