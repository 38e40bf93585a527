import { useEffect, useRef, useState } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { fetchTemplates, type MemeTemplate, type TemplatePage } from './gifRequests';
import { GifTileGrid } from './GifTileGrid';
import { LoadFailure, PanelField, PanelHeading, PoweredByLink } from './PanelParts';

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

  return (
    <div className="gif-panel">
      <PanelField
        inputRef={input}
        gridScope={scroller}
        value={filter}
        max={MAX_FILTER}
        label={translate('gif.filter')}
        disabled={disabled}
        onChange={setFilter}
        onEnter={() => {
          if (shown[0]) onOpen(shown[0]);
        }}
      />
      <PanelHeading text={translate('gif.templates')} loading={!page && !failure} />
      <div ref={scroller} className="gif-scroll">
        <LoadFailure text={failure} onRetry={() => setAttempt((n) => n + 1)} />
        <GifTileGrid items={shown} label={translate('gif.templates')} disabled={disabled} onPick={onOpen} onLeave={() => input.current?.focus()} />
      </div>
      <div className="gif-foot small muted">
        <PoweredByLink poweredBy={page?.poweredBy} />
      </div>
    </div>
  );
}
