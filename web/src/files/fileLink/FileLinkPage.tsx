import { useEffect, useState } from 'react';
import { absoluteUrl } from '../../core/helpers';
import { readPublicAnswer } from '../../core/publicAnswer';
import { translate, useLanguage } from '../../frame/i18n';
import { withBase } from '../../frame/router';
import { formatBytes } from '../../frame/kit';
import { formatLinkDate, type PublicFileInfo } from '../fileLinks';
import './fileLink.css';

/** The product's public web site, named at the foot of the page. */
const PRODUCT_SITE = 'https://tolmur.com';

type Loaded = { state: 'loading' } | { state: 'gone' } | { state: 'shown'; info: PublicFileInfo };

function linkPath(token: string, tail = ''): string {
  return absoluteUrl(`/api/v1/file-links/${encodeURIComponent(token)}${tail}`);
}

// Nobody is signed in here: the request says which client asks and carries nothing of a session.
async function loadInfo(token: string, signal: AbortSignal): Promise<PublicFileInfo | null> {
  try {
    const response = await fetch(linkPath(token), { headers: { 'x-brondix-client': 'web' }, credentials: 'omit', signal });
    return await readPublicAnswer<PublicFileInfo | null>(response);
  } catch {
    return null;
  }
}

function typeIcon(contentType: string): string {
  const type = contentType.toLowerCase();
  if (type === 'application/pdf') return '📕';
  if (type.startsWith('image/')) return '🖼';
  if (type.startsWith('video/')) return '🎬';
  return '📄';
}

/** The public page of a shared file, open to anyone holding its link. */
export default function FileLinkPage({ token }: { token: string }) {
  const language = useLanguage();
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    const controller = new AbortController();
    setLoaded({ state: 'loading' });
    void loadInfo(token, controller.signal).then((info) => {
      if (!controller.signal.aborted) setLoaded(info ? { state: 'shown', info } : { state: 'gone' });
    });
    return () => controller.abort();
  }, [token]);

  const until = loaded.state === 'shown' ? formatLinkDate(loaded.info.expiresAt) : null;
  return (
    <div className="auth public-page flink-page">
      <div className="auth-card">
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={112} height={49} />
        {loaded.state === 'loading' ? <p className="muted">…</p> : null}
        {loaded.state === 'gone' ? (
          <>
            <h1 className="serif">{translate('flink.gone')}</h1>
            <p className="muted">{translate('flink.goneBody')}</p>
          </>
        ) : null}
        {loaded.state === 'shown' ? (
          <div className="flink-card">
            <h1 className="serif">{loaded.info.sharedBy ? translate('flink.by', { name: loaded.info.sharedBy }) : translate('flink.title')}</h1>
            <div className="flink-file">
              <span className="flink-icon" aria-hidden="true">
                {typeIcon(loaded.info.contentType ?? '')}
              </span>
              <span className="flink-name ellipsis" title={loaded.info.name}>
                {loaded.info.name}
              </span>
              <span className="flink-size muted">{formatBytes(loaded.info.sizeBytes, language)}</span>
            </div>
            <div className="flink-actions row">
              {loaded.info.viewable ? (
                <a className="btn" href={linkPath(token, '/file')} target="_blank" rel="noopener noreferrer">
                  {translate('flink.view')}
                </a>
              ) : null}
              <a className="btn primary" href={linkPath(token, '/file?download=1')} rel="noreferrer">
                {translate('flink.download')}
              </a>
            </div>
            {until ? <p className="flink-until small muted">{translate('flink.until', { date: until })}</p> : null}
          </div>
        ) : null}
        <a className="flink-what small muted" href={PRODUCT_SITE} target="_blank" rel="noopener noreferrer">
          {translate('flink.what')}
        </a>
      </div>
    </div>
  );
}
