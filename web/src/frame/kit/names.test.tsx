import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { ShownName, visibleDirectionControls } from './names';

describe('names that could lie', () => {
  it.each([
    ['factura\u202Efdp.exe', 'factura⟨RLO⟩fdp.exe'],
    ['a\u202Ab\u202Bc\u202Cd\u202De', 'a⟨LRE⟩b⟨RLE⟩c⟨PDF⟩d⟨LRO⟩e'],
    ['\u2066x\u2067y\u2068z\u2069', '⟨LRI⟩x⟨RLI⟩y⟨FSI⟩z⟨PDI⟩'],
    // Letters of a right-to-left script and the plain marks stay as they are.
    ['تقرير.pdf', 'تقرير.pdf'],
    ['a\u200Fb.txt', 'a\u200Fb.txt'],
  ])('shows the direction controls of %j', (name, shown) => {
    expect(visibleDirectionControls(name)).toBe(shown);
  });

  it('isolates a name, and shows the controls only of a file name', () => {
    expect(renderToStaticMarkup(<ShownName name={'Ana\u202E'} className="who" />)).toBe('<bdi class="who">Ana\u202E</bdi>');
    expect(renderToStaticMarkup(<ShownName name={'x\u202Ey.exe'} file />)).toBe('<bdi>x⟨RLO⟩y.exe</bdi>');
  });
});
