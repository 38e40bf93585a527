// A conversation head on the harness page with the options popover and the counters bar in it, as the
// conversation view places them; what the bar's callbacks ask for is written into the host's
// `data-called`. A second control opens a menu from inside the popover.
import { ConversationHeaderBar } from '../src/conversations/head/ConversationHeaderBar';
import { OverflowPopover } from '../src/conversations/head/OverflowPopover';
import { useClientStore } from '../src/core/store/clientStore';
import { openContextMenu } from '../src/frame/overlays';
import { mountWithHosts } from './mountWithHosts';

export interface HeaderBarOptions {
  conversationId: string;
  pinnedCount: number;
  canOpenIssues?: boolean;
}

const called = (what: string) => {
  const host = document.getElementById('header-bar');
  if (host) host.dataset.called = what;
};

function Head({ conversationId, pinnedCount, canOpenIssues = true }: HeaderBarOptions) {
  const conv = useClientStore((s) => s.data?.conversations.find((c) => c.id === conversationId));
  if (!conv) return null;
  return (
    <div className="conv no-panel">
      <header className="conv-head">
        <h1 className="conv-title">{conv.name}</h1>
        <OverflowPopover>
          <ConversationHeaderBar
            conv={conv}
            pinnedCount={pinnedCount}
            canOpenIssues={canOpenIssues}
            onPins={() => called('pins')}
            onLinks={() => called('links')}
            onOpenIssue={(id) => called(`issue:${id}`)}
            onNewIssue={() => called('new-issue')}
            onOpenThread={(id) => called(`thread:${id}`)}
          />
          <button type="button" className="btn small harness-menu" onClick={(event) => {
            const box = event.currentTarget.getBoundingClientRect();
            openContextMenu(box.left, box.bottom + 4, [{ label: 'Uno', onSelect: () => called('menu') }]);
          }}>
            Menú
          </button>
          <button type="button" className="btn small harness-closing" data-close-header="" onClick={() => called('closing')}>
            Cerrar y hacer
          </button>
        </OverflowPopover>
      </header>
    </div>
  );
}

export function mountHeaderBar(options: HeaderBarOptions): () => void {
  return mountWithHosts('header-bar', <Head {...options} />);
}
