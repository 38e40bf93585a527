// Steps the tasks-screen benchmarks share: the first visit that loads every task into the store, and
// the time of a later visit from the navigation to its first painted rows and to all of them (for a
// windowed view, all the rows its windows hold: those near the view).

/** Moves to /asuntos the way the router's links do. */
export function visitTasks(page) {
  return page.evaluate(() => {
    history.pushState(null, '', '/asuntos');
    dispatchEvent(new PopStateEvent('popstate'));
  });
}

/** Moves away and back to the tasks page; the times from the navigation to the first frame with `rows` and to the frame with all. */
export function timeVisit(page, rows) {
  return page.evaluate(async (rows) => {
    // A view that draws only the rows near the view says in each list's `data-drawn` how many it holds:
    // all of them are then those of its windows; another view draws every row of `data-rows`.
    const all = () => {
      const board = document.querySelector('.issues-board');
      if (!board) return false;
      const windows = [...board.querySelectorAll('[data-drawn]')];
      const wanted = windows.length > 0 ? windows.reduce((n, w) => n + Number(w.getAttribute('data-drawn')), 0) : Number(board.getAttribute('data-rows'));
      return document.querySelectorAll(rows).length >= wanted;
    };
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const go = (path) => {
      history.pushState(null, '', path);
      dispatchEvent(new PopStateEvent('popstate'));
    };
    go('/');
    while (document.querySelector('.issues-board')) await frame();
    const start = performance.now();
    go('/asuntos');
    let first = null;
    for (;;) {
      const now = await frame();
      if (first === null && document.querySelector(rows)) first = now - start;
      if (first !== null && all()) return { first, all: now - start };
      if (now - start > 20_000) throw new Error('the rows never showed');
    }
  }, rows);
}
