// The double's sidebar-tree fixture (testing/service/src/routes/tree-fixture.js), laid over a fresh reset.
import { control, resetService } from './frame-support';

export interface TreeIds {
  compras: string;
  archivable: string;
  directCarla: string;
  directDiego: string;
  mixto: string;
}

export async function resetWithTree(): Promise<TreeIds> {
  await resetService();
  return ((await control('/__test/fixtures/tree', {})) as { ids: TreeIds }).ids;
}
