import { Suspense, useEffect, useLayoutEffect, useMemo, useRef, type ReactNode, type RefObject } from 'react';
import { ConversationScreen } from '../../conversations/view/ConversationScreen';
import { useClientStore } from '../../core/store/clientStore';
import { useLanguage } from '../../frame/i18n';
import { effectiveUnread } from '../../frame/kit';
import { collapsePane, pruneCollapsedPanes, restorePane, useCollapsedPanes } from '../../frame/grid/collapsedPanes';
import { GridEmpty } from '../../frame/grid/GridEmpty';
import { planGrid, type GridPlan } from '../../frame/grid/gridPlan';
import {
  useActivePane,
  useExpandedPane,
  useFlashedPane,
  useLayoutColumns,
  useLayoutKind,
  useLayoutOrder,
  useOpenPanes,
  usePaneMeta,
  usePanePositions,
  usePinnedPanes,
  useSplitSize,
  useTallPanes,
  useWidePanes,
  useWideScreen,
} from '../../frame/grid/hooks';
import type { PaneFrame } from '../../frame/grid/paneFrame';
import { activatePane, closePane, focusPane, followConversation, setPaneSpan, togglePaneExpand, togglePanePin } from '../../frame/grid/paneGridStore';
import { isChatPaneKey, parsePaneKey, type PaneKey } from '../../frame/grid/paneKeys';
import { paneName, paneOrderLabel, sectionTitle } from '../../frame/grid/paneNames';
import { prunePaneTints, usePaneTints } from '../../frame/grid/paneTints';
import { openTintMenu } from '../../frame/grid/tintMenu';
import { GridDropOverlay, useGridDrop } from '../../frame/grid/useGridDrop';
import { lazyScreen, ScreenLoading } from '../../frame/screens/lazyScreen';
import { useModuleWhen } from '../../frame/screens/useModuleWhen';
import './grid.css';
import './tints.css';

// Panes other than chats are fetched when one first opens: a conversation's page carries only itself.
const MailPane = lazyScreen(() => import('../../mail/MailPanes'), 'MailPane');
const MailListPane = lazyScreen(() => import('../../mail/MailPanes'), 'MailListPane');
const WaChatPane = lazyScreen(() => import('../../mail/WaPanes'), 'WaChatPane');
const WaChatsPane = lazyScreen(() => import('../../mail/WaPanes'), 'WaChatsPane');
const SectionPane = lazyScreen(() => import('./SectionPane'), 'SectionPane');
const TasksPane = lazyScreen(() => import('./TasksPane'), 'TasksPane');
const loadGridExtras = () => import('../../frame/grid/gridExtras');

interface WorkspaceProps {
  id: string | null;
  search?: string;
  side?: boolean;
}

/** Follows the page's conversation into the grid, and flashes it from its second value on. */
function useFollowConversation(id: string | null): void {
  const seen = useRef(false);
  useEffect(() => {
    if (id === null) return;
    followConversation(id);
    restorePane(id);
    if (seen.current) focusPane(id);
    seen.current = true;
  }, [id]);
}

/** Keeps the active cell scrolled into view, and starts from the left when the shown set changes. */
function useActiveInView(split: RefObject<HTMLDivElement | null>, plan: GridPlan, flashed: string | null): void {
  const shownKey = plan.shown.join('\n');
  const previous = useRef(shownKey);
  useLayoutEffect(() => {
    const grid = split.current;
    if (!grid) return;
    if (previous.current !== shownKey) grid.scrollLeft = 0;
    previous.current = shownKey;
    const check = () => {
      if (plan.active === null) return;
      const cell = grid.querySelector<HTMLElement>(`:scope > [data-pane="${CSS.escape(plan.active)}"]`);
      if (!cell || cell.hidden) return;
      const outer = grid.getBoundingClientRect();
      const inner = cell.getBoundingClientRect();
      if (inner.left < outer.left) grid.scrollLeft -= outer.left - inner.left;
      else if (inner.right > outer.right) grid.scrollLeft += Math.min(inner.right - outer.right, inner.left - outer.left);
    };
    let second = 0;
    const first = requestAnimationFrame(() => {
      check();
      second = requestAnimationFrame(check);
    });
    const late = setTimeout(check, 250);
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
      clearTimeout(late);
    };
  }, [split, shownKey, plan.active, flashed]);
}

/** Draws the open panes as cells of one grid, with the dock, the layout tools and the empty card. */
export function GridWorkspace({ id, search = '', side = false }: WorkspaceProps) {
  const data = useClientStore((s) => s.data);
  const wide = useWideScreen();
  const open = useOpenPanes();
  const pinned = usePinnedPanes();
  const meta = usePaneMeta();
  const active = useActivePane();
  const expanded = useExpandedPane();
  const flashed = useFlashedPane();
  const kind = useLayoutKind();
  const order = useLayoutOrder();
  const tallList = useTallPanes();
  const wideList = useWidePanes();
  const positions = usePanePositions();
  const columns = useLayoutColumns();
  const split = useSplitSize();
  const collapsed = useCollapsedPanes();
  const tints = usePaneTints();
  const splitRef = useRef<HTMLDivElement>(null);
  const rootRef = useRef<HTMLDivElement>(null);
  const en = useLanguage() === 'en';

  const conversationIds = useMemo(() => (data ? new Set(data.conversations.map((c) => c.id)) : null), [data]);
  const plan = planGrid({ id, side, wide, open, conversationIds, collapsed, expanded, active, kind, order, tallList, wideList, positions, columns, split });

  useFollowConversation(id);
  const knownKey = plan.known.join('\n');
  const loaded = data !== null;
  useEffect(() => {
    if (wide && loaded) pruneCollapsedPanes(knownKey ? knownKey.split('\n') : []);
  }, [knownKey, wide, loaded]);
  const shownKey = plan.shown.join('\n');
  useEffect(() => {
    prunePaneTints(shownKey ? shownKey.split('\n') : []);
  }, [shownKey]);
  useActiveInView(splitRef, plan, flashed);

  const name = (key: string) => paneName(key, data, meta);
  const unread = (key: string) => {
    const conversation = isChatPaneKey(key) ? data?.conversations.find((c) => c.id === key) : undefined;
    return conversation ? effectiveUnread(conversation) : 0;
  };
  const setSpan = (key: string, rows: 1 | 2, cols: 1 | 2) => setPaneSpan(key, rows, cols, plan.tallSet, plan.wideSet, plan.readingOrder);
  const withSize = wide && !side && plan.expanded === null;
  const many = plan.shown.length > 1;
  const drop = useGridDrop({ plan, wide, name });
  const showTools = plan.expanded !== null || (wide && many);
  const docked = plan.docked.length > 0 && plan.expanded === null;
  const extras = useModuleWhen(loadGridExtras, many || showTools || docked);
  const gestureTools = withSize && many ? extras : null;
  const inEffect = { tall: plan.tallSet, wide: plan.wideSet };

  const frameOf = (key: string): PaneFrame => ({
    size: withSize ? { rows: plan.tallSet.includes(key) ? 2 : 1, columns: plan.wideSet.includes(key) ? 2 : 1, set: (r, c) => setSpan(key, r, c), place: gestureTools ? (where) => gestureTools.placeFullHeight(splitRef.current, key, where, inEffect, plan.readingOrder) : undefined } : undefined,
    onCollapse: plan.tucking && many ? () => collapsePane(key) : undefined,
    visible: plan.visible.has(key),
    active: plan.active === key,
    count: plan.shown.length,
    pinned: pinned.has(key),
    onClose: () => closePane(key, id),
    onOnly: () => togglePaneExpand(key),
    onPin: () => togglePanePin(key),
    onTint: (element) => openTintMenu(element, key),
  });

  const content = (key: string, frame: PaneFrame): ReactNode => {
    const parsed = parsePaneKey(key);
    if (parsed.kind === 'chat') {
      const own = key === id;
      const alone = !many && id !== null;
      return <ConversationScreen key={alone ? search : undefined} id={key} search={own ? search : ''} pane={many || id === null ? frame : undefined} />;
    }
    return <Suspense fallback={<ScreenLoading />}>{otherPane(key, parsed, frame)}</Suspense>;
  };

  const otherPane = (key: string, parsed: Exclude<PaneKey, { kind: 'chat' }>, frame: PaneFrame): ReactNode => {
    if (parsed.kind === 'tasks') return <TasksPane frame={frame} />;
    if (parsed.kind === 'agenda' || parsed.kind === 'trazo' || parsed.kind === 'calls') return <SectionPane kind={parsed.kind} frame={frame} />;
    if (parsed.kind === 'mail') return <MailPane paneKey={key} provider={parsed.provider} id={parsed.id} frame={frame} />;
    if (parsed.kind === 'inbox') return <MailListPane frame={frame} />;
    if (parsed.kind === 'wa') return <WaChatPane paneKey={key} accountId={parsed.accountId} jid={parsed.jid} frame={frame} />;
    return <WaChatsPane frame={frame} />;
  };

  const rootClass = ['split-root', gestureTools ? 'has-pane-gestures' : '', side ? 'is-side' : '', plan.expanded !== null ? 'is-expanded' : '', drop.label !== null ? 'is-dropping' : ''].filter(Boolean).join(' ');
  const splitClass = ['split', `n${plan.shown.length}`, plan.custom ? 'is-custom' : '', plan.tall ? 'is-tall' : '', many ? 'is-many' : ''].filter(Boolean).join(' ');

  return (
    <div ref={rootRef} className={rootClass} {...drop.handlers}>
      {docked && extras ? <extras.GridDock keys={plan.docked} name={name} unread={unread} tints={tints} /> : null}
      {showTools && extras ? <extras.GridLayoutTools plan={plan} kind={kind} split={split} name={name} orderLabel={(key) => paneOrderLabel(key, data) || sectionTitle(key)} setSpan={setSpan} /> : null}
      <div className="grid-main-body">
        {plan.shown.length === 0 ? (
          <GridEmpty />
        ) : (
          <div ref={splitRef} className={splitClass} style={plan.gridStyle}>
            {plan.shown.map((key) => {
              const frame = frameOf(key);
              const classes = ['split-cell'];
              if (pinned.has(key)) classes.push('is-pinned-pane');
              if (frame.active) classes.push('is-active');
              else if (unread(key) > 0) classes.push('has-unread');
              if (flashed === key) classes.push('is-flash');
              const dropCell = drop.cell(key);
              classes.push(...dropCell.classes);
              return (
                <section
                  key={key}
                  className={classes.join(' ')}
                  data-pane={key}
                  data-tint={tints[key]}
                  data-drop-label={dropCell.dropLabel}
                  hidden={!frame.visible}
                  style={plan.cellStyles[key]}
                  onPointerDownCapture={frame.active ? undefined : () => activatePane(key)}
                >
                  {content(key, frame)}
                  {gestureTools ? <gestureTools.PaneGrips en={en} /> : null}
                </section>
              );
            })}
            {gestureTools ? <gestureTools.GridGestures root={rootRef} grid={splitRef} plan={plan} en={en} /> : null}
          </div>
        )}
      </div>
      <GridDropOverlay label={drop.label} />
    </div>
  );
}
