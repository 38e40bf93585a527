import { withBase } from '../router';

/** The frame of the public pages: the word mark above the page's title. */
export function PublicPage({ title, detail }: { title: string; detail?: string }) {
  return (
    <div className="auth public-page">
      <div className="auth-card">
        <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={180} height={78} />
        <h1 className="serif">{title}</h1>
        {detail ? <p className="muted ellipsis">{detail}</p> : null}
      </div>
    </div>
  );
}
