import type { ReactNode } from 'react';
import type { Route } from '../router';
import './layout.css';

/** The signed-in frame around the route's screen. */
export function AppLayout({ route, children }: { route: Route; children: ReactNode }) {
  return (
    <div className="app-frame" data-route={route.name}>
      <main className="main">{children}</main>
    </div>
  );
}
