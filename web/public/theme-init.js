// Runs before any style sheet so a dark page never flashes light. It is a file of its own because
// the page's content security policy allows no inline script.
(function () {
  var stored = null;
  try {
    stored = localStorage.getItem('tolmur:theme');
  } catch (e) {
    stored = null;
  }
  var systemDark = false;
  try {
    systemDark = !!(window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches);
  } catch (e) {
    systemDark = false;
  }
  var dark = stored === 'dark' || (stored !== 'light' && systemDark);
  var theme = dark ? 'dark' : 'light';
  var colour = dark ? '#151413' : '#f4f1ea';
  var root = document.documentElement;
  root.setAttribute('data-theme', theme);
  root.style.colorScheme = theme;
  root.style.backgroundColor = colour;
  var meta = document.querySelector('meta[name="theme-color"]');
  if (meta) meta.setAttribute('content', colour);
})();
