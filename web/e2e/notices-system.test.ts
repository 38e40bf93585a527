import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, waitForPath } from './frame-support';
import { ids, overrideBootstrap } from './layout-support';
import { clickNotification, noticePage, notificationsOf, setHidden, writeAs } from './notices-support';

withBrowser();
beforeEach(() => resetService());

describe('system notifications of a hidden page', () => {
  it('name the author and the chat, the place of a workspace group, and a mention', async () => {
    const page = await noticePage(browser);
    await setHidden(page, true);
    await writeAs(ids.bruno, ids.convDirect, '¿Llegó el camión?');
    await expect.poll(() => notificationsOf(page)).toHaveLength(1);
    await writeAs(ids.carla, ids.convPuerto, 'Contenedor en patio.');
    await expect.poll(() => notificationsOf(page)).toHaveLength(2);
    await writeAs(ids.bruno, ids.convOps, '@Ana revisa el cargue', [{ userId: ids.ana, start: 0, length: 4 }]);
    await expect.poll(() => notificationsOf(page)).toHaveLength(3);
    expect((await notificationsOf(page)).map((n) => [n.title, n.body, n.tag])).toEqual([
      ['Bruno Salazar', '¿Llegó el camión?', ids.convDirect],
      ['Caribe Textiles - Despachos al puerto', 'Carla Mejía: Contenedor en patio.', ids.convPuerto],
      ['Bruno Salazar te mencionó', 'Andes Logística - Operaciones: @Ana revisa el cargue', ids.convOps],
    ]);
    await page.context().close();
  });

  it('a click opens the message; a second message of the chat takes the same tag', async () => {
    const page = await noticePage(browser);
    await setHidden(page, true);
    await writeAs(ids.bruno, ids.convDirect, 'Primero');
    await writeAs(ids.bruno, ids.convDirect, 'Segundo');
    await expect.poll(() => notificationsOf(page)).toHaveLength(2);
    const [first, second] = await notificationsOf(page);
    expect(second!.tag).toBe(first!.tag);
    await clickNotification(page, 1);
    await waitForPath(page, `/c/${ids.convDirect}?m=5`);
    await page.context().close();
  });

  it('a chat muted for ever never notifies, even with a mention; a visible page raises none', async () => {
    await overrideBootstrap({ conversations: { [ids.convOps]: { mutedUntil: '9999-12-31T00:00:00Z' } } });
    const page = await noticePage(browser);
    await setHidden(page, true);
    await writeAs(ids.bruno, ids.convOps, '@Ana urgente', [{ userId: ids.ana, start: 0, length: 4 }]);
    await writeAs(ids.bruno, ids.convDirect, 'Después');
    await expect.poll(() => notificationsOf(page)).toHaveLength(1);
    expect((await notificationsOf(page))[0]!.body).toBe('Después');
    await setHidden(page, false);
    await writeAs(ids.bruno, ids.convDirect, 'Visible');
    await page.locator('.msg-bubble', { hasText: 'Visible' }).waitFor();
    expect(await notificationsOf(page)).toHaveLength(1);
    await page.context().close();
  });
});
