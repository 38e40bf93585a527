import { Component, type ReactNode } from 'react';
import { translate } from '../i18n';
import { withBase } from '../router';

/**
 * Holds a public page whose drawing failed (an answer in a shape it did not expect): whoever opened
 * the link reads that the page is not available instead of a blank window.
 */
export class PublicPageGuard extends Component<{ children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    console.warn('[public page] could not draw', error);
  }

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    return (
      <div className="auth public-page">
        <div className="auth-card">
          <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={112} height={49} />
          <h1 className="serif">{translate('common.pageGone')}</h1>
          <p className="muted">{translate('common.pageGoneBody')}</p>
        </div>
      </div>
    );
  }
}
