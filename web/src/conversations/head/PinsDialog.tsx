// The pinned messages of a conversation; a click jumps to one.
import { useEffect, useState } from 'react';
import type { Conversation, Message } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { PersonAvatar, personById, sessionGuard } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { shownBody } from '../messages/messageActions';

const EXCERPT_UNITS = 140;

export function PinsDialog({ conv, onJump, onClose }: { conv: Conversation; onJump: (seq: number) => void; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const [pins, setPins] = useState<Message[] | null>(null);
  useEffect(() => {
    const sameSession = sessionGuard();
    const settle = (list: Message[]) => {
      if (sameSession()) setPins(list);
    };
    clientStore.loadPins(conv.id).then(settle, () => settle([]));
  }, [conv.id]);
  return (
    <Modal title={translate('pins.title')} onClose={onClose}>
      <div className="pins-list">
        {pins === null ? <p className="muted">{translate('common.loading')}</p> : pins.length === 0 ? <p className="muted">{translate('pins.empty')}</p> : null}
        {pins?.map((m) => {
          const author = data ? personById(data, m.authorId ?? '') : null;
          return (
            <button key={m.id} type="button" className="pins-row" data-seq={m.seq} onClick={() => {
              onClose();
              onJump(m.seq);
            }}>
              <PersonAvatar person={author} size={26} />
              <span className="grow">
                <b>{author?.name ?? translate('chat.formerParticipant')}</b>
                <span className="pins-excerpt small">{cutCodeUnits(shownBody(m), EXCERPT_UNITS)}</span>
              </span>
            </button>
          );
        })}
      </div>
    </Modal>
  );
}
