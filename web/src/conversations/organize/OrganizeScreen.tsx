import { useMemo, useState } from 'react';
import { randomId } from '../../core/helpers';
import { useClientStore } from '../../core/store/clientStore';
import { translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { ChatAvatar } from '../head/ChatAvatar';
import { ChatSettingsButton, updatePersonalPreferences, usePersonalPreferences } from '../../frame/preferences';
import { navigate } from '../../frame/router';
import { ScreenPage } from '../../frame/screens/ScreenPage';
import { organizedConversations, SECTION_NAME_MAX, withoutSection, withSection, withSectionRenamed, type OrganizeTab } from './organize';
import '../compose/compose.css';
import './organize.css';

// The preferences holder already reports a failed save; the page only stays as it was.
const save = (change: Parameters<typeof updatePersonalPreferences>[0]) => updatePersonalPreferences(change).catch(() => {});

/** The page of the route `organize`: favourites, archive and personal sections, on all my devices. */
export function OrganizeScreen() {
  const data = useClientStore((s) => s.data);
  const prefs = usePersonalPreferences();
  const [tab, setTab] = useState<OrganizeTab>('all');
  const [query, setQuery] = useState('');
  const [newName, setNewName] = useState('');
  const section = typeof tab === 'object' ? prefs.sections.find((s) => s.id === tab.sectionId) ?? null : null;
  // A section deleted on another device leaves its tab.
  const shownTab: OrganizeTab = typeof tab === 'object' && !section ? 'all' : tab;
  const list = useMemo(() => (data ? organizedConversations(data, prefs, shownTab, query) : []), [data, prefs, shownTab, query]);
  if (!data) return null;

  const addSection = () => {
    const name = newName.trim();
    if (!name) return;
    const id = randomId();
    setNewName('');
    setTab({ sectionId: id });
    void save((current) => withSection(current, id, name));
  };
  const renameSection = () => {
    if (!section) return;
    const name = window.prompt(translate('organize.sectionName'), section.name);
    if (name?.trim()) void save((current) => withSectionRenamed(current, section.id, name));
  };
  const deleteSection = () => {
    if (!section) return;
    if (!window.confirm(translate('organize.deletePersonalSection'))) return;
    setTab('all');
    void save((current) => withoutSection(current, section.id));
  };

  const tabs: { key: string; label: string; tab: OrganizeTab }[] = [
    { key: 'all', label: translate('organize.all'), tab: 'all' },
    { key: 'favorites', label: translate('organize.favorites'), tab: 'favorites' },
    { key: 'archived', label: translate('organize.archived'), tab: 'archived' },
    ...prefs.sections.map((s) => ({ key: s.id, label: s.name, tab: { sectionId: s.id } as OrganizeTab })),
  ];
  const tabKey = typeof shownTab === 'object' ? shownTab.sectionId : shownTab;

  return (
    <ScreenPage title={translate('organize.myMessages')}>
      <p className="muted">{translate('organize.favoritesArchivePersonal')}</p>
      <div className="organize-tabs" role="tablist">
        {tabs.map((t) => (
          <button key={t.key} type="button" role="tab" aria-selected={t.key === tabKey} className={`chip${t.key === tabKey ? ' on' : ''}`} data-tab={t.key} onClick={() => setTab(t.tab)}>
            {t.label}
          </button>
        ))}
      </div>
      <form
        className="organize-new row"
        onSubmit={(event) => {
          event.preventDefault();
          addSection();
        }}
      >
        <input
          className="input grow"
          value={newName}
          maxLength={SECTION_NAME_MAX}
          placeholder={translate('organize.sectionHint')}
          aria-label={translate('organize.section')}
          onChange={(event) => setNewName(event.target.value)}
        />
        <button type="submit" className="btn small" disabled={!newName.trim()}>
          {`＋ ${translate('organize.section')}`}
        </button>
      </form>
      {section ? (
        <div className="organize-section-actions row">
          <button type="button" className="btn small ghost" onClick={renameSection}>
            {translate('organize.renameSection')}
          </button>
          <button type="button" className="btn small ghost danger" onClick={deleteSection}>
            {translate('organize.deleteSection')}
          </button>
        </div>
      ) : null}
      <input
        className="input"
        type="search"
        value={query}
        placeholder={translate('organize.searchChatsGroups')}
        aria-label={translate('organize.searchChatsGroups')}
        onChange={(event) => setQuery(event.target.value)}
      />
      <div className="organize-list">
        {list.length === 0 ? <p className="empty">{translate('organize.noChatsSection')}</p> : null}
        {list.map((c) => (
          <div key={c.id} className="organize-row" data-conversation={c.id}>
            <button type="button" className="compose-row grow" onClick={() => navigate(`/c/${c.id}`)}>
              <ChatAvatar data={data} c={c} size={28} />
              <span className="grow">{conversationTitle(data, c)}</span>
              {prefs.conversations[c.id]?.favorite ? <span aria-hidden="true">★</span> : null}
              {(c.unread ?? 0) > 0 ? <span className="pill">{c.unread}</span> : null}
            </button>
            <ChatSettingsButton conv={c} />
          </div>
        ))}
      </div>
    </ScreenPage>
  );
}
