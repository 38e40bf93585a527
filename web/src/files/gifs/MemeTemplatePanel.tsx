import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { cutCodeUnits } from '../../core/helpers';
import { errorText } from '../../frame/i18n';
import { fetchTemplates, type MemeTemplate, type TemplatePage } from './gifRequests';
import { gifText } from './gifTexts';
import { focusGrid, GifTileGrid } from './GifTileGrid';
import { PoweredByLink } from './PoweredByLink';

const MAX_FILTER = 60;

interface Props {
  disabled: boolean;
  onOpen: (template: MemeTemplate) => void;
}

/** The memes tab's list: the templates, filtered by title as the user types. */
export function MemeTemplatePanel({ disabled, onOpen }: Props) {
  const [page, setPage] = useState<TemplatePage | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [filter, setFilter] = useState('');
  const input = useRef<HTMLInputElement>(null);
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let live = true;
    setPage(null);
    setFailure(null);
    fetchTemplates().then(
      (answer) => {
        if (live) setPage(answer);
      },
      (error: unknown) => {
        if (live) setFailure(errorText(error));
      },
    );
    return () => {
      live = false;
    };
  }, [attempt]);

  const wanted = filter.trim().toLowerCase();
  const shown = (page?.items ?? []).filter((t) => t.title.toLowerCase().includes(wanted));

  const onFieldKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown') {
      if (focusGrid(scroller.current)) event.preventDefault();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (shown[0] && !disabled) onOpen(shown[0]);
    }
  };

  return (
    <div className="gif-panel">
      <input
        ref={input}
        className="gif-search"
        type="search"
        autoFocus
        value={filter}
        disabled={disabled}
        placeholder={gifText('filter')}
        aria-label={gifText('filter')}
        onChange={(event) => setFilter(cutCodeUnits(event.target.value, MAX_FILTER))}
        onKeyDown={onFieldKey}
      />
      <div className="gif-heading small row">
        <span className="grow">{gifText('templates')}</span>
        {!page && !failure ? <span className="muted">{gifText('loading')}</span> : null}
      </div>
      <div ref={scroller} className="gif-scroll">
        {failure ? (
          <div className="gif-failure" role="alert">
            <p className="small">{failure}</p>
            <button type="button" className="btn" onClick={() => setAttempt((n) => n + 1)}>
              {gifText('retry')}
            </button>
          </div>
        ) : null}
        <GifTileGrid items={shown} label={gifText('templates')} disabled={disabled} onPick={onOpen} onLeave={() => input.current?.focus()} />
      </div>
      <div className="gif-foot small muted">
        <PoweredByLink poweredBy={page?.poweredBy} />
      </div>
    </div>
  );
}
