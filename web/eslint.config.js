// Lint of the web client: type-aware checks stay with tsc; this holds the folder rules and the hook rules.
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';

const features = ['conversations', 'groups', 'files', 'tasks', 'calls', 'mail', 'assistant'];

/** An import that climbs out of its folder into one of `folders`. */
const into = (folders, message) => ({
  regex: `^(\\.\\./)+(${folders.join('|')})(/|$)`,
  message,
});

const restrict = (...patterns) => ({ 'no-restricted-imports': ['error', { patterns }] });

export default tseslint.config(
  { ignores: ['dist*/**', 'node_modules/**'] },
  {
    files: ['src/**/*.{ts,tsx}', 'harness/**/*.{ts,tsx}', 'e2e/**/*.ts', 'looks/**/*.ts'],
    languageOptions: { parser: tseslint.parser },
    plugins: { '@typescript-eslint': tseslint.plugin, 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrors: 'none' }],
      'no-debugger': 'error',
    },
  },
  {
    files: ['src/core/**/*.{ts,tsx}'],
    rules: restrict(into(['frame', 'app', ...features], 'core is the floor: it imports nothing of frame, app or a feature.')),
  },
  {
    files: ['src/frame/**/*.{ts,tsx}'],
    rules: restrict(into(['app', ...features], 'frame is the ground: it imports core only.')),
  },
  // A feature reaches another only through its door (index.ts), never into its files.
  ...features.map((f) => ({
    files: [`src/${f}/**/*.{ts,tsx}`],
    rules: restrict(
      into(['app'], 'a feature never imports app; app imports the features.'),
      {
        regex: `^(\\.\\./)+(${features.filter((o) => o !== f).join('|')})/.`,
        message: "a feature imports another only through its door: import from the feature's folder, not its files.",
      },
    ),
  })),
);
