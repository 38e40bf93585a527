// The demo as a newcomer opens it: each of its three people finds their own week on every screen the
// rail reaches and in the main dialogs, with no empty state the demo was meant to fill and no page error.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { startService, type RunningService } from './support/service';
import { layoutPage } from './layout-support';
import { go } from './calendar-support';

// A double of its own, seeded as `./dev run` seeds it.
let demo: RunningService;
beforeAll(async () => {
  demo = await startService(['--demo']);
});
afterAll(() => demo?.stop());
withBrowser();

const password = 'clave-segura-2026';

/** [path, a name of the demo the screen shows] */
type Visit = readonly [string, string];

// What everyone finds, then each person's own.
const PEOPLE: { name: string; email: string; community: string; visits: Visit[]; tabs: [string, string][] }[] = [
  {
    name: 'Ana',
    email: 'ana@andes.test',
    community: 'Anuncios',
    visits: [
      ['/', 'Reenviar las facturas de la ruta Cali'],
      ['/agenda', 'Revisión de despachos del día'],
      ['/asuntos', 'Aprobar la orden de compra 2231'],
      ['/trazo', 'Cierre de La Línea'],
      ['/llamadas', 'Lucía Fernández'],
      ['/notas', 'Apertura de la bodega norte'],
      ['/archivos', 'plan-de-turnos-bodega-norte.docx'],
      ['/participantes', 'Valentina Rojas'],
      ['/agentes', '@Despachos'],
      ['/alertas', 'Aprobar la orden de compra 2231'],
      ['/organizar', 'Compras e inventario'],
      ['/ver-despues', 'Manejo defensivo: cinco hábitos que salvan vidas'],
      ['/programados', 'Recuerden: mañana no hay despachos antes de las 8 por el inventario.'],
      ['/firmas', 'contrato-maderas-del-valle.pdf'],
    ],
    tabs: [
      ['Grupos', 'Compras e inventario'],
      ['Directos', 'Lucía Fernández'],
      ['WhatsApp', 'Empaques SAS'],
      ['Correo', 'Textiles del Norte'],
    ],
  },
  {
    name: 'Bruno',
    email: 'bruno@andes.test',
    community: 'Flota',
    visits: [
      ['/', 'Revisión de despachos del día'],
      ['/agenda', 'Revisión de despachos del día'],
      ['/asuntos', 'Programar la capacitación de manejo defensivo'],
      ['/trazo', 'Cierre de La Línea'],
      ['/llamadas', 'Flota'],
      ['/notas', 'Mantenimiento de la flota'],
      ['/archivos', 'Rutas'],
      ['/agentes', '@Despachos'],
      ['/alertas', 'Avisar a los clientes del jueves'],
      ['/ver-despues', 'App de conductores 4.3'],
      ['/programados', 'Buen viaje a todos; reporten al llegar.'],
      ['/firmas', 'orden-de-servicio-taller.pdf'],
    ],
    tabs: [['Grupos', 'Flota']],
  },
  {
    name: 'Carla',
    email: 'carla@caribe.test',
    community: 'Equipo Caribe',
    visits: [
      ['/', 'Revisión de muestras con Diego'],
      ['/agenda', 'Revisión de muestras con Diego'],
      ['/asuntos', 'Radicar los documentos del contenedor MSCU 448812'],
      ['/trazo', 'Inspección física'],
      ['/notas', 'Pendientes de aduana'],
      ['/archivos', 'Importaciones'],
      ['/agentes', '@Muestras'],
      ['/alertas', 'Confirmar la inspección de las 7'],
      ['/ver-despues', 'Manejo defensivo: cinco hábitos que salvan vidas'],
      ['/programados', 'Mariana, ¿ya salió el levante?'],
      ['/firmas', 'poder-agencia-aduanas.pdf'],
    ],
    tabs: [['Grupos', 'Equipo Caribe']],
  },
];

async function demoPage(email: string): Promise<{ page: Page; errors: string[] }> {
  const page = await layoutPage(browser, { base: demo.url, width: 1440, height: 900, who: { email, password } });
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return { page, errors };
}

const main = (page: Page) => page.locator('.main');
// Where each rail tab lists its chats: the chat sidebar, or the provider's own.
const TAB_LISTS: Record<string, string> = {
  Grupos: '.chat-sidebar .side-scroll',
  Directos: '.chat-sidebar .side-scroll',
  WhatsApp: '#provider-sidebar-whatsapp',
  Correo: '#provider-sidebar-mail',
};

async function shows(page: Page, where: string, name: string) {
  await page.locator(where).getByText(name, { exact: false }).first().waitFor({ timeout: 10_000 });
}

describe('the demo, screen by screen', () => {
  for (const person of PEOPLE) {
    it(`fills every rail screen and sidebar tab for ${person.name}`, async () => {
      const { page, errors } = await demoPage(person.email);
      const missing: string[] = [];
      const empty: string[] = [];
      for (const [path, name] of person.visits) {
        await go(page, path);
        try {
          await shows(page, '.main', name);
        } catch {
          missing.push(`${path}: ${name}`);
          continue;
        }
        const blank = await main(page).locator('.empty:visible').allTextContents();
        if (blank.length) empty.push(`${path}: ${blank.join(' | ')}`);
      }
      // The community page asks which group's news to show; the demo's groups are there to choose.
      await go(page, '/comunidad');
      try {
        await main(page).locator('select option', { hasText: person.community }).first().waitFor({ state: 'attached', timeout: 10_000 });
      } catch {
        missing.push(`/comunidad: ${person.community}`);
      }
      await go(page, '/');
      for (const [tab, name] of person.tabs) {
        await page.locator('.rail .rail-item', { has: page.locator('.rail-label', { hasText: new RegExp(`^${tab}$`) }) }).first().click();
        try {
          await shows(page, TAB_LISTS[tab], name);
        } catch {
          missing.push(`tab ${tab}: ${name}`);
        }
      }
      expect({ missing, empty, errors }).toEqual({ missing: [], empty: [], errors: [] });
      await page.context().close();
    });
  }

  it("opens Ana's task with its comments, files and sub-tasks, a meeting, and a call's summary; a search without results stays empty", async () => {
    const { page, errors } = await demoPage('ana@andes.test');
    await go(page, '/asuntos');
    await main(page).getByText('Preparar la inspección de bomberos').first().click();
    const dialog = page.locator('[role="dialog"]').last();
    await dialog.getByText('Los acompaño; tengan lista la lista de chequeo.').waitFor();
    await dialog.getByText('Despejar las salidas de emergencia').first().waitFor();
    await page.keyboard.press('Escape');

    await main(page).getByText('Aprobar la orden de compra 2231').first().click();
    await page.locator('[role="dialog"]').last().getByText('cotizacion-maderas-del-valle.pdf').first().waitFor();
    await page.keyboard.press('Escape');
    // The empty states the demo leaves in place: a search that finds nothing says so.
    await main(page).getByPlaceholder('Buscar tareas').fill('zzz sin resultados');
    await main(page).locator('.empty').first().waitFor();

    await go(page, '/agenda');
    await main(page).getByText('Revisión de despachos del día').first().click();
    await page.locator('[role="dialog"]').last().getByText('Sala de juntas, bodega principal').first().waitFor();
    await page.keyboard.press('Escape');

    await go(page, '/llamadas');
    await main(page).getByRole('button', { name: /Resumen/ }).first().click();
    await page.getByText('Se reprograma la ruta por Ibagué', { exact: false }).first().waitFor();
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
