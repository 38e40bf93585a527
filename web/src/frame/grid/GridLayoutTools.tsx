import { translate } from '../i18n';
import { collapsePanes } from './collapsedPanes';
import type { GridPlan } from './gridPlan';
import { clearPaneFocus, layoutKinds, setLayoutKind, setSplitSize, swapPaneOrder, type LayoutKind } from './paneGridStore';
import { tasksPaneKey } from './paneKeys';

const kindLabels: Record<LayoutKind, string> = {
  classic: 'grid.kind.classic',
  custom: 'grid.kind.custom',
  'tall-center': 'grid.kind.tallCenter',
  'tall-left': 'grid.kind.tallLeft',
  'tall-right': 'grid.kind.tallRight',
};

interface ToolsProps {
  plan: GridPlan;
  kind: LayoutKind;
  split: { col: number; row: number };
  name: (key: string) => string;
  orderLabel: (key: string) => string;
  setSpan: (key: string, rows: 1 | 2, columns: 1 | 2) => void;
}

function Ratio({ label, aria, value, onChange }: { label: string; aria: string; value: number; onChange: (value: number) => void }) {
  return (
    <label className="grid-tool">
      <span>{label}</span>
      <input type="range" min={20} max={80} aria-label={aria} value={Math.round(value * 100)} onChange={(event) => onChange(Number(event.target.value) / 100)} />
      <span className="small muted">{Math.round(value * 100)}%</span>
    </label>
  );
}

function positionText(index: number): string {
  const what = index < 2 ? translate('grid.tall') : index < 4 ? translate('grid.small') : translate('grid.savedPanel');
  return `${index + 1} · ${what}`;
}

/** The bar above the grid: layout choice, pane sizes, tucking, ratios and the saved panels. */
export function GridLayoutTools({ plan, kind, split, name, orderLabel, setSpan }: ToolsProps) {
  if (plan.expanded !== null) {
    return (
      <div className="grid-layout-tools">
        <button type="button" className="btn small grid-back-to-grid" onClick={clearPaneFocus}>
          {'↙ '}
          {translate('grid.backGrid')}
        </button>
      </div>
    );
  }
  const forced = plan.shown.filter((key) => key !== tasksPaneKey).length > 4;
  const tallSet = new Set(plan.tallSet);
  const wideSet = new Set(plan.wideSet);
  return (
    <div className="grid-layout-tools">
      <label className="grid-tool">
        <span>{translate('grid.layout')}</span>
        <select className="grid-layout-kind" value={forced && !plan.tall ? 'custom' : kind} onChange={(event) => setLayoutKind(event.target.value as LayoutKind)}>
          {layoutKinds.map((k) => (
            <option key={k} value={k} disabled={forced && k !== 'custom'}>
              {translate(kindLabels[k])}
            </option>
          ))}
        </select>
      </label>
      <details className="grid-tool grid-sizes">
        <summary>{translate('grid.panelSizes')}</summary>
        {plan.paneOrder.map((key) => {
          const rows = tallSet.has(key) ? 2 : 1;
          const columns = wideSet.has(key) ? 2 : 1;
          return (
            <div key={key} className="grid-size-row">
              <span className="ellipsis">{name(key)}</span>
              <select aria-label={`${translate('grid.heightOf')} ${name(key)}`} value={rows} onChange={(event) => setSpan(key, Number(event.target.value) as 1 | 2, columns)}>
                <option value={1}>{translate('grid.1Row')}</option>
                <option value={2}>{translate('grid.2Rows')}</option>
              </select>
              <select aria-label={`${translate('grid.widthOf')} ${name(key)}`} value={columns} onChange={(event) => setSpan(key, rows, Number(event.target.value) as 1 | 2)}>
                <option value={1}>{translate('grid.1Column')}</option>
                <option value={2}>{translate('grid.2Columns')}</option>
              </select>
            </div>
          );
        })}
      </details>
      {plan.shown.length > 2 && plan.active !== null ? (
        <button
          type="button"
          className="btn small grid-tuck-rest"
          title={translate('grid.leaveOnlyActive')}
          onClick={() => collapsePanes(plan.shown.filter((key) => key !== plan.active))}
        >
          {'▁ '}
          {translate('grid.tuckAwayRest')}
        </button>
      ) : null}
      {plan.custom ? (
        <Ratio label={translate('grid.height')} aria={translate('grid.smallPanelsHeight')} value={split.row} onChange={(row) => setSplitSize({ row }, true)} />
      ) : null}
      {plan.tall ? (
        <>
          <Ratio label={translate('grid.width')} aria={translate('grid.columnWidth')} value={split.col} onChange={(col) => setSplitSize({ col }, true)} />
          <Ratio label={translate('grid.height')} aria={translate('grid.smallPanelsHeight')} value={split.row} onChange={(row) => setSplitSize({ row }, true)} />
          <details className="grid-tool grid-arrange">
            <summary>{translate('grid.arrangePanels')}</summary>
            {plan.paneOrder.map((key, index) => (
              <div key={key} className="grid-size-row">
                <span className="ellipsis">{orderLabel(key)}</span>
                <select aria-label={translate('grid.panelPosition')} value={index} onChange={(event) => swapPaneOrder(key, Number(event.target.value))}>
                  {plan.paneOrder.map((_, i) => (
                    <option key={i} value={i}>
                      {positionText(i)}
                    </option>
                  ))}
                </select>
              </div>
            ))}
          </details>
          {plan.paneOrder.slice(4).map((key) => (
            <button key={key} type="button" className="btn small grid-show-saved" data-pane={key} onClick={() => swapPaneOrder(key, 3)}>
              {translate('grid.showSavedPanel')}
              {' · '}
              {orderLabel(key)}
            </button>
          ))}
        </>
      ) : null}
    </div>
  );
}
