// Screens that load on demand, each in a chunk of its own, and the line shown while one loads.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { translate } from '../i18n';

export function ScreenLoading() {
  return (
    <div className="page">
      <p className="hint">{translate('common.loading')}</p>
    </div>
  );
}

/** A named export of a module that is imported only when the screen first renders. */
export function lazyScreen<M extends Record<K, ComponentType<any>>, K extends keyof M>(
  load: () => Promise<M>,
  name: K,
): LazyExoticComponent<M[K]> {
  return lazy(() => load().then((module) => ({ default: module[name] })));
}
