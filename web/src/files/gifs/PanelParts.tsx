// The pieces both tabs' panels are made of: the field over the grid, the heading, a failed load, and
// the outside links the service names.
import type { KeyboardEvent, RefObject } from 'react';
import { cutCodeUnits } from '../../core/helpers';
import { isSubmitEnter } from '../../frame/kit';
import { webLink } from '../notes/notesModel';
import type { PoweredBy } from './gifRequests';
import { translate } from '../../frame/i18n';
import { focusGrid } from './GifTileGrid';

interface FieldProps {
  inputRef: RefObject<HTMLInputElement | null>;
  /** Where the grid that ArrowDown moves into stands. */
  gridScope: RefObject<HTMLElement | null>;
  value: string;
  max: number;
  label: string;
  disabled: boolean;
  onChange: (value: string) => void;
  onEnter: () => void;
}

/** The focused field over a grid: ArrowDown enters the grid, Enter asks for the first tile. */
export function PanelField({ inputRef, gridScope, value, max, label, disabled, onChange, onEnter }: FieldProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown') {
      if (focusGrid(gridScope.current)) event.preventDefault();
    } else if (isSubmitEnter(event)) {
      event.preventDefault();
      if (!disabled) onEnter();
    }
  };
  return (
    <input
      ref={inputRef}
      className="gif-search"
      type="search"
      autoFocus
      value={value}
      disabled={disabled}
      placeholder={label}
      aria-label={label}
      onChange={(event) => onChange(cutCodeUnits(event.target.value, max))}
      onKeyDown={onKeyDown}
    />
  );
}

export function PanelHeading({ text, loading }: { text: string; loading: boolean }) {
  return (
    <div className="gif-heading small row">
      <span className="grow">{text}</span>
      {loading ? <span className="muted">{translate('gif.loading')}</span> : null}
    </div>
  );
}

export function LoadFailure({ text, onRetry }: { text: string | null; onRetry: () => void }) {
  if (text === null) return null;
  return (
    <div className="gif-failure" role="alert">
      <p className="small">{text}</p>
      <button type="button" className="btn" onClick={onRetry}>
        {translate('gif.retry')}
      </button>
    </div>
  );
}

/** A link the service names, shown only when it is http or https; it opens apart from the page. */
export function OutsideLink({ url, label, className }: { url: string | null | undefined; label: string; className?: string }) {
  const href = url ? webLink(url) : null;
  if (!href || !label) return null;
  return (
    <a className={className} href={href} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer">
      {label}
    </a>
  );
}

export function PoweredByLink({ poweredBy }: { poweredBy: PoweredBy | null | undefined }) {
  return <OutsideLink className="gif-powered small" url={poweredBy?.url} label={poweredBy?.label ?? ''} />;
}
