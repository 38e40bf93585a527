// The completion box of a task: on when the task is closed; its press completes or reopens it.
import type { KeyboardEvent, MouseEvent } from 'react';
import type { Issue } from '../core/entities';
import { translate, useLanguage } from '../frame/i18n';
import { toggleIssueDone } from './issueActions';
import { isIssueClosed } from './issueRules';

export function IssueCheckbox({ i, size = 20 }: { i: Issue; size?: number }) {
  useLanguage();
  const on = isIssueClosed(i);
  const label = translate(on ? 'issue.reopen' : 'issue.complete');
  const run = (event: MouseEvent | KeyboardEvent) => {
    // The row or card under the box opens the task; the box only toggles it.
    event.stopPropagation();
    void toggleIssueDone(i);
  };
  return (
    <span
      role="checkbox"
      tabIndex={0}
      aria-checked={on}
      aria-label={label}
      title={label}
      className={['issue-check', on ? 'on' : '', i.status === 'in_progress' ? 'is-doing' : ''].filter(Boolean).join(' ')}
      style={{ width: size, height: size }}
      onClick={run}
      onKeyDown={(event) => {
        if (event.key !== ' ' && event.key !== 'Enter') return;
        event.preventDefault();
        run(event);
      }}
    >
      {on ? '✓' : null}
    </span>
  );
}
