// Pieces the invitation and new-group dialogs share: the segmented choice, the role chooser, the
// box that passes a share link on, and the runner that keeps a dialog busy while a request runs.
import { memo, useCallback, useState } from 'react';
import { currentLocale, errorText, translate } from '../frame/i18n';
import type { Person } from '../core/entities';
import { copyText, linkOrigin, PersonAvatar } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { basePath } from '../frame/router';

/** The address of the invitation screen for a token, as other people open it. */
export const inviteLink = (token: string) => `${linkOrigin()}${basePath}/invite/${encodeURIComponent(token)}`;

export function useBusyRunner() {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const run = useCallback(async (action: () => Promise<void>) => {
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (err) {
      setError(errorText(err));
    } finally {
      setBusy(false);
    }
  }, []);
  return { busy, error, setError, run };
}

export function Segments<T extends string>({ label, value, options, onChange }: { label: string; value: T; options: [T, string][]; onChange: (value: T) => void }) {
  return (
    <div className="seg" role="radiogroup" aria-label={label}>
      {options.map(([key, text]) => (
        <button key={key} type="button" role="radio" aria-checked={value === key} className={value === key ? 'on' : undefined} onClick={() => onChange(key)}>
          {text}
        </button>
      ))}
    </div>
  );
}

export type InviteRole = 'member' | 'guest';

export function InviteRoleChooser({ role, companyName, onChange }: { role: InviteRole; companyName: string; onChange: (role: InviteRole) => void }) {
  return (
    <div className="field">
      <span>{translate('invite.roleQ')}</span>
      <Segments
        label={translate('invite.roleQ')}
        value={role}
        onChange={onChange}
        options={[
          ['member', companyName ? translate('invite.fromCompanyNamed', { name: companyName }) : translate('invite.fromCompany')],
          ['guest', translate('invite.thirdParty')],
        ]}
      />
      <p className="hint">{translate(role === 'guest' ? 'invite.guestHint' : 'invite.memberHint')}</p>
    </div>
  );
}

export const expiryDate = (iso: string) => new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'long' }).format(new Date(iso));

export const shareText = (name: string, url: string, code: string | null | undefined) =>
  code ? translate('share.text', { name, url, code }) : translate('share.textNoCode', { name, url });

export function copyCode(code: string): void {
  void copyText(code).then((ok) => {
    if (ok) showToast(translate('share.codeCopied'));
  });
}

export function ShareInviteBox({ url, code, groupName, expiresAt }: { url: string; code?: string | null; groupName: string; expiresAt?: string | null }) {
  const canShare = typeof navigator.share === 'function';
  return (
    <div className="share-invite">
      {code ? (
        <div className="share-code">
          <span className="eyebrow">{translate('share.code')}</span>
          <div className="share-code-value mono" aria-label={code.split('').join(' ')} data-share-code>
            {code}
          </div>
          <button type="button" className="btn small" onClick={() => copyCode(code)}>
            {translate('share.copyCode')}
          </button>
        </div>
      ) : null}
      <div className="row">
        <input className="input grow" readOnly value={url} data-share-link onFocus={(event) => event.currentTarget.select()} />
        <button
          type="button"
          className="btn small"
          onClick={() =>
            void copyText(url).then((ok) => {
              if (ok) showToast(translate('toast.linkCopied'));
            })
          }
        >
          {translate('common.copy')}
        </button>
        {canShare ? (
          <button type="button" className="btn small" onClick={() => void navigator.share({ title: 'tolmur', text: shareText(groupName, url, code) }).catch(() => undefined)}>
            {translate('share.share')}
          </button>
        ) : null}
      </div>
      <p className="hint">{expiresAt ? translate('share.expires', { date: expiryDate(expiresAt) }) : translate('share.expires14')}</p>
    </div>
  );
}

/** How many people a picker draws; the rest are reached by searching. */
export const SHOWN_PEOPLE = 100;

const PersonCheck = memo(function PersonCheck({ p, checked, onToggle, line }: { p: Person; checked: boolean; onToggle: (id: string) => void; line: string }) {
  return (
    <li>
      <label className="row" data-person={p.id}>
        <input type="checkbox" checked={checked} onChange={() => onToggle(p.id)} />
        <PersonAvatar person={p} size={28} />
        <span className="grow">
          <b>{p.name}</b> <span className="small muted">{line}</span>
        </span>
      </label>
    </li>
  );
});

/** Ticking people: a set kept by the dialog, shown in the order given. */
export function PeopleChecklist({ people, picked, onToggle, line }: { people: Person[]; picked: ReadonlySet<string>; onToggle: (id: string) => void; line: (p: Person) => string }) {
  const rest = people.length - SHOWN_PEOPLE;
  return (
    <ul className="list people-checklist">
      {people.slice(0, SHOWN_PEOPLE).map((p) => (
        <PersonCheck key={p.id} p={p} checked={picked.has(p.id)} onToggle={onToggle} line={line(p)} />
      ))}
      {rest > 0 ? <li className="small muted">{translate('add.more', { n: rest })}</li> : null}
    </ul>
  );
}

export function usePicked() {
  const [picked, setPicked] = useState<ReadonlySet<string>>(new Set());
  const toggle = useCallback((id: string) => {
    setPicked((old) => {
      const next = new Set(old);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  }, []);
  return { picked, toggle };
}

/** The last second of a chosen day on the user's own calendar. */
export const endOfLocalDay = (date: string) => new Date(`${date}T23:59:59`).toISOString();
