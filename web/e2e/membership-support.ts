// Shared steps of the membership browser tests: a signed-in page with the groups tree, moving within the
// page without a reload, and the seeded relationship with the other company.
import type { Browser, Page } from 'playwright-core';
import { layoutPage } from './layout-support';

export const WS_PUERTO = '0c000000-0000-4000-8000-000000000002';

export const dialog = (page: Page) => page.locator('.modal');

/** A signed-in page whose sidebar shows the groups as a tree. */
export const treePage = (browser: Browser) =>
  layoutPage(browser, {
    prepare: async (context) => {
      await context.addInitScript(() => {
        localStorage.setItem('tolmur:sidebarTab', 'groups');
        localStorage.setItem('tolmur:groupsView', 'tree');
      });
    },
  });

export const goTo = (page: Page, path: string) =>
  page.evaluate((to) => {
    history.pushState(null, '', to);
    dispatchEvent(new PopStateEvent('popstate'));
  }, path);
