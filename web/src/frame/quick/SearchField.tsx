import type { KeyboardEvent, RefObject } from 'react';
import { translate } from '../i18n';
import { isSubmitEnter } from '../kit';
import { firstResultAction } from './actions';
import { useQuickSearch } from './useQuickSearch';
import type { QuickSection } from './search';

interface SearchFieldProps {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  order: readonly QuickSection[];
  inputRef?: RefObject<HTMLInputElement | null>;
  hint?: string;
}

export function SearchField({ value, onChange, placeholder, order, inputRef, hint }: SearchFieldProps) {
  const results = useQuickSearch(value);
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (isSubmitEnter(event)) {
      const action = firstResultAction(results, order);
      if (action) {
        event.preventDefault();
        action();
      }
    } else if (event.key === 'Escape' && value !== '') {
      event.preventDefault();
      event.stopPropagation();
      onChange('');
    }
  };
  return (
    <div className="search-field">
      <span aria-hidden="true">⌕</span>
      <input
        ref={inputRef}
        className="grow"
        type="search"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={onKeyDown}
      />
      {value !== '' ? (
        <button type="button" className="search-clear" aria-label={translate('common.clear')} onClick={() => onChange('')}>
          ×
        </button>
      ) : hint ? (
        <kbd className="search-kbd" aria-hidden="true">
          {hint}
        </kbd>
      ) : null}
    </div>
  );
}
