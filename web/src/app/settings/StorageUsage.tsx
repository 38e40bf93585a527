// How much I uploaded, by kind, and the totals of the organizations I administer.
import { useEffect, useState } from 'react';
import { clientStore } from '../../core/store/clientStore';
import type { OrgStorageUse, StorageUse } from '../../core/store/files';
import { formatBytes } from '../../frame/kit';
import { currentLanguage, translate, useLanguage } from '../../frame/i18n';

type Kind = keyof StorageUse['breakdown'];

const kinds: { kind: Kind; color: string }[] = [
  { kind: 'videos', color: '#3d5a80' },
  { kind: 'photos', color: '#2a9d8f' },
  { kind: 'files', color: '#e9c46a' },
  { kind: 'voice', color: '#e76f51' },
];

/** The line under the title: the total, then each kind that holds anything, in a fixed order. */
export function storageLine(use: StorageUse, language: 'es' | 'en'): string {
  const parts = kinds
    .filter(({ kind }) => use.breakdown[kind] > 0)
    .map(({ kind }) => ` · ${translate(`storage.${kind}`, { n: formatBytes(use.breakdown[kind], language) })}`);
  return translate('storage.used', { total: formatBytes(use.totalBytes, language) }) + parts.join('');
}

/** The bar's segments: each kind above zero as its percentage of the total. */
export function storageShares(use: StorageUse): { kind: Kind; color: string; percent: number }[] {
  if (!(use.totalBytes > 0)) return [];
  return kinds.filter(({ kind }) => use.breakdown[kind] > 0).map(({ kind, color }) => ({ kind, color, percent: (use.breakdown[kind] / use.totalBytes) * 100 }));
}

export function orgStorageLine(name: string, use: OrgStorageUse, language: 'es' | 'en'): string {
  const total = formatBytes(use.totalBytes, language);
  return use.people === 1 ? translate('storage.orgOne', { org: name, total }) : translate('storage.org', { org: name, total, n: use.people });
}

export function StorageUsage({ adminOrgs }: { adminOrgs: { id: string; name: string }[] }) {
  useLanguage();
  const language = currentLanguage();
  const [mine, setMine] = useState<StorageUse | null>(null);
  const [orgs, setOrgs] = useState<{ id: string; name: string; use: OrgStorageUse }[]>([]);
  const orgKey = adminOrgs.map((o) => `${o.id}\u0000${o.name}`).join('\u0001');

  useEffect(() => {
    let live = true;
    clientStore.myStorage().then((use) => live && setMine(use), () => undefined);
    Promise.all(adminOrgs.map((org) => clientStore.orgStorage(org.id).then((use) => ({ id: org.id, name: org.name, use }), () => null))).then((found) => {
      if (live) setOrgs(found.filter((o): o is { id: string; name: string; use: OrgStorageUse } => o !== null));
    });
    return () => {
      live = false;
    };
    // The caller's list is a new array at every render: its ids and names are what count.
  }, [orgKey]);

  return (
    <div className="card storage-usage" data-testid="storage-usage">
      {mine === null ? (
        <p className="muted">{translate('common.loading')}</p>
      ) : (
        <>
          <p>{storageLine(mine, language)}</p>
          {mine.totalBytes > 0 ? (
            <div className="storage-bar">
              {storageShares(mine).map((s) => (
                <span key={s.kind} data-kind={s.kind} style={{ width: `${s.percent}%`, background: s.color }} />
              ))}
            </div>
          ) : null}
        </>
      )}
      <p className="hint">{translate('storage.hint')}</p>
      {orgs.map((o) => (
        <p key={o.id} className="small">
          {orgStorageLine(o.name, o.use, language)}
        </p>
      ))}
    </div>
  );
}
