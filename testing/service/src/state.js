// The double's whole memory. Each feature defines its own slice with an initializer; a reset (between
// tests) runs every initializer again, so fixtures are small, deterministic and rebuilt from scratch.
const initializers = new Map();
// The demo's layers, laid in order over the freshly seeded slices of a demo run (src/demo/).
const demoLayers = [];
let seedDemo = false;

export const state = {};

/** Registers a slice: `init({demo})` returns its fresh value; it is available at state[name]. */
export function defineSlice(name, init) {
  if (initializers.has(name)) throw new Error(`state slice "${name}" defined twice`);
  initializers.set(name, init);
  state[name] = init({ demo: seedDemo });
}

/** Chooses the fixtures of this run; the slices, defined as their modules loaded, are seeded again. */
export function configureState({ demo }) {
  seedDemo = Boolean(demo);
  resetState();
}

/**
 * Registers a layer of the demo: `lay()` fills its feature's slices once every slice is seeded, in a
 * demo run only; a run without `--demo` never calls it, so the test fixtures stay as they are.
 */
export function defineDemoLayer(lay) {
  demoLayers.push(lay);
  if (seedDemo) lay();
}

export function resetState() {
  for (const [name, init] of initializers) state[name] = init({ demo: seedDemo });
  if (seedDemo) for (const lay of demoLayers) lay();
}
