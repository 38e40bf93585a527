import { byLanguage } from '../i18n';
import { collapsePanes } from './collapsedPanes';
import type { GridPlan } from './gridPlan';
import { clearPaneFocus, layoutKinds, setLayoutKind, setSplitSize, swapPaneOrder, type LayoutKind } from './paneGridStore';
import { tasksPaneKey } from './paneKeys';

const kindLabels: Record<LayoutKind, [string, string]> = {
  classic: ['Clásico', 'Classic'],
  custom: ['Paneles a tu medida', 'Custom panels'],
  'tall-center': ['2 largos + 2 pequeños (centro)', '2 tall + 2 small (center)'],
  'tall-left': ['Pequeños a la izquierda', 'Small on left'],
  'tall-right': ['Pequeños a la derecha', 'Small on right'],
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
  const what = index < 2 ? byLanguage('Largo', 'Tall') : index < 4 ? byLanguage('Pequeño', 'Small') : byLanguage('Panel guardado', 'Saved panel');
  return `${index + 1} · ${what}`;
}

/** The bar above the grid: layout choice, pane sizes, tucking, ratios and the saved panels. */
export function GridLayoutTools({ plan, kind, split, name, orderLabel, setSpan }: ToolsProps) {
  if (plan.expanded !== null) {
    return (
      <div className="grid-layout-tools">
        <button type="button" className="btn small grid-back-to-grid" onClick={clearPaneFocus}>
          {'↙ '}
          {byLanguage('Volver a la cuadrícula', 'Back to grid')}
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
        <span>{byLanguage('Diseño', 'Layout')}</span>
        <select className="grid-layout-kind" value={forced && !plan.tall ? 'custom' : kind} onChange={(event) => setLayoutKind(event.target.value as LayoutKind)}>
          {layoutKinds.map((k) => (
            <option key={k} value={k} disabled={forced && k !== 'custom'}>
              {byLanguage(...kindLabels[k])}
            </option>
          ))}
        </select>
      </label>
      <details className="grid-tool grid-sizes">
        <summary>{byLanguage('Tamaño de paneles', 'Panel sizes')}</summary>
        {plan.paneOrder.map((key) => {
          const rows = tallSet.has(key) ? 2 : 1;
          const columns = wideSet.has(key) ? 2 : 1;
          return (
            <div key={key} className="grid-size-row">
              <span className="ellipsis">{name(key)}</span>
              <select aria-label={`${byLanguage('Alto de', 'Height of')} ${name(key)}`} value={rows} onChange={(event) => setSpan(key, Number(event.target.value) as 1 | 2, columns)}>
                <option value={1}>{byLanguage('1 fila', '1 row')}</option>
                <option value={2}>{byLanguage('2 filas', '2 rows')}</option>
              </select>
              <select aria-label={`${byLanguage('Ancho de', 'Width of')} ${name(key)}`} value={columns} onChange={(event) => setSpan(key, rows, Number(event.target.value) as 1 | 2)}>
                <option value={1}>{byLanguage('1 columna', '1 column')}</option>
                <option value={2}>{byLanguage('2 columnas', '2 columns')}</option>
              </select>
            </div>
          );
        })}
      </details>
      {plan.shown.length > 2 && plan.active !== null ? (
        <button
          type="button"
          className="btn small grid-tuck-rest"
          title={byLanguage('Deja solo el panel activo; los demás quedan en la barra de arriba', 'Leave only the active panel; the rest go to the bar above')}
          onClick={() => collapsePanes(plan.shown.filter((key) => key !== plan.active))}
        >
          {'▁ '}
          {byLanguage('Recoger los demás', 'Tuck away the rest')}
        </button>
      ) : null}
      {plan.custom ? (
        <Ratio label={byLanguage('Alto', 'Height')} aria={byLanguage('Alto de paneles pequeños', 'Small panels height')} value={split.row} onChange={(row) => setSplitSize({ row }, true)} />
      ) : null}
      {plan.tall ? (
        <>
          <Ratio label={byLanguage('Ancho', 'Width')} aria={byLanguage('Ancho de columnas', 'Column width')} value={split.col} onChange={(col) => setSplitSize({ col }, true)} />
          <Ratio label={byLanguage('Alto', 'Height')} aria={byLanguage('Alto de paneles pequeños', 'Small panels height')} value={split.row} onChange={(row) => setSplitSize({ row }, true)} />
          <details className="grid-tool grid-arrange">
            <summary>{byLanguage('Ordenar paneles', 'Arrange panels')}</summary>
            {plan.paneOrder.map((key, index) => (
              <div key={key} className="grid-size-row">
                <span className="ellipsis">{orderLabel(key)}</span>
                <select aria-label={byLanguage('Posición del panel', 'Panel position')} value={index} onChange={(event) => swapPaneOrder(key, Number(event.target.value))}>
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
              {byLanguage('Mostrar panel guardado', 'Show saved panel')}
              {' · '}
              {orderLabel(key)}
            </button>
          ))}
        </>
      ) : null}
    </div>
  );
}
