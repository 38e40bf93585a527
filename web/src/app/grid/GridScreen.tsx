import { translate, useLanguage } from '../../frame/i18n';
import { navigate } from '../../frame/router';
import { GridWorkspace } from './GridWorkspace';
import { useGridReturnPath } from '../../frame/grid/hooks';
import { setGridReturnPath } from '../../frame/grid/paneGridStore';

const backNames: Record<string, string> = {
  '/': 'nav.today',
  '/correo': 'nav.mail',
  '/asuntos': 'nav.issues',
  '/agenda': 'nav.agenda',
  '/dms': 'nav.dms',
  '/grupos': 'nav.groups',
};

function backName(path: string): string {
  if (path === '/whatsapp') return 'WhatsApp';
  const key = backNames[path];
  if (key) return translate(key);
  return translate(path.startsWith('/c/') ? 'grid.chat' : 'nav.today');
}

/** The page of the pane grid, with the way back to where it was opened from. */
export function GridScreen() {
  useLanguage();
  const back = useGridReturnPath();
  return (
    <div className="grid-screen">
      <h1 className="visually-hidden">{translate('nav.grid')}</h1>
      {back !== null ? (
        <button
          type="button"
          className="btn small ghost grid-back"
          onClick={() => {
            setGridReturnPath(null);
            navigate(back);
          }}
        >
          {'← '}
          {translate('grid.backTo', { name: backName(back) })}
        </button>
      ) : null}
      <GridWorkspace id={null} />
    </div>
  );
}
