import type { MouseEvent, ReactNode } from 'react';
import { navigate } from '../router';

/** A link inside the client: moves without reloading, and still opens a new tab on a modified click. */
export function AppLink({ to, className, children }: { to: string; className?: string; children: ReactNode }) {
  const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
    if (event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    navigate(to);
  };
  return (
    <a href={to} className={className} onClick={onClick}>
      {children}
    </a>
  );
}

/** A page of the signed-in frame: a narrow column under the page's title and the head's actions. */
export function ScreenPage({ title, actions, children }: { title: string; actions?: ReactNode; children?: ReactNode }) {
  return (
    <div className="page">
      <div className="page-narrow list">
        {actions ? (
          <div className="page-head">
            <h1>{title}</h1>
            <div className="page-head-actions">{actions}</div>
          </div>
        ) : (
          <h1>{title}</h1>
        )}
        {children}
      </div>
    </div>
  );
}

/** Plain rows of names, each opening its own page, or the empty text when there are none. */
export function NameList({ items, empty }: { items: { key: string; name: string; href?: string }[]; empty: string }) {
  if (items.length === 0) return <p className="empty">{empty}</p>;
  return (
    <ul className="list screen-list">
      {items.map((item) => (
        <li key={item.key} className="card screen-row">
          {item.href ? <AppLink to={item.href}>{item.name}</AppLink> : item.name}
        </li>
      ))}
    </ul>
  );
}
