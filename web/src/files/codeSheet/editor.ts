// The text view of the code sheet: a CodeMirror editor with line numbers, folding, search and token
// classes, read-only until asked, whose language arrives when its package has loaded.
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { bracketMatching, foldGutter, foldKeymap, indentOnInput, LanguageDescription, syntaxHighlighting } from '@codemirror/language';
import { languages } from '@codemirror/language-data';
import { highlightSelectionMatches, openSearchPanel, search, searchKeymap } from '@codemirror/search';
import { Compartment, EditorState } from '@codemirror/state';
import {
  drawSelection,
  EditorView,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  keymap,
  lineNumbers,
} from '@codemirror/view';
import { classHighlighter } from '@lezer/highlight';

/** The language description of a file name, by CodeMirror's own list; null for plain text. */
export function languageOf(name: string): LanguageDescription | null {
  const last = name.split(/[\\/]/).pop() ?? name;
  return LanguageDescription.matchFilename(languages, last);
}

export interface EditorOptions {
  text: string;
  name: string;
  wrap: boolean;
  language: LanguageDescription | null;
  /** Called at every change of the text with whether it now differs from the original. */
  onDirty: (dirty: boolean) => void;
}

export interface TextEditor {
  view: EditorView;
  text: () => string;
  setEditable: (editable: boolean) => void;
  setWrap: (wrap: boolean) => void;
  /** Makes the current text the one edits are compared with. */
  setOriginal: (text: string) => void;
  openSearch: () => void;
  destroy: () => void;
}

const readOnly = [EditorState.readOnly.of(true), EditorView.editable.of(false)];

export function createEditor(parent: HTMLElement, options: EditorOptions): TextEditor {
  const readOnlyPart = new Compartment();
  const wrapPart = new Compartment();
  const languagePart = new Compartment();
  let original = options.text;
  let destroyed = false;
  const differs = (state: EditorState) => state.doc.length !== original.length || state.doc.toString() !== original;
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: options.text,
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        highlightSpecialChars(),
        history(),
        foldGutter(),
        drawSelection(),
        indentOnInput(),
        bracketMatching(),
        highlightActiveLine(),
        highlightSelectionMatches(),
        search({ top: true }),
        syntaxHighlighting(classHighlighter),
        keymap.of([...defaultKeymap, ...searchKeymap, ...historyKeymap, ...foldKeymap, indentWithTab]),
        readOnlyPart.of(readOnly),
        wrapPart.of(options.wrap ? EditorView.lineWrapping : []),
        languagePart.of([]),
        EditorView.contentAttributes.of({ 'aria-label': options.name }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) options.onDirty(differs(update.state));
        }),
      ],
    }),
  });
  // A language that cannot be loaded leaves the text plain.
  options.language?.load().then(
    (support) => {
      if (!destroyed) view.dispatch({ effects: languagePart.reconfigure(support) });
    },
    () => undefined,
  );
  return {
    view,
    text: () => view.state.doc.toString(),
    setEditable: (editable) => {
      view.dispatch({ effects: readOnlyPart.reconfigure(editable ? [] : readOnly) });
      if (editable) view.focus();
    },
    setWrap: (wrap) => view.dispatch({ effects: wrapPart.reconfigure(wrap ? EditorView.lineWrapping : []) }),
    setOriginal: (text) => {
      original = text;
      options.onDirty(differs(view.state));
    },
    openSearch: () => {
      openSearchPanel(view);
    },
    destroy: () => {
      destroyed = true;
      view.destroy();
    },
  };
}
