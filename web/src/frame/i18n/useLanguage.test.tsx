import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, expect, it } from 'vitest';
import { setLanguage, useLanguage } from './language';
import { translate } from './translate';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

afterEach(() => setLanguage('es'));

function Greeting() {
  const language = useLanguage();
  return (
    <p data-lang={language}>
      {translate('day.today')}
    </p>
  );
}

it('re-renders its caller on a change of language', async () => {
  setLanguage('es');
  const host = document.createElement('div');
  const root = createRoot(host);
  await act(async () => root.render(<Greeting />));
  expect(host.textContent).toBe('Hoy');
  await act(async () => setLanguage('en'));
  expect(host.textContent).toBe('Today');
  expect(host.querySelector('p')?.dataset.lang).toBe('en');
  await act(async () => root.unmount());
});
