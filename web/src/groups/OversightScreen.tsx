import { translate } from '../frame/i18n';
import { ScreenPage } from '../frame/screens/ScreenPage';
import { useClientStore } from '../core/store/clientStore';

/** An administrator's view over one organization's conversations. */
export function OversightScreen({ orgId }: { orgId: string }) {
  const org = useClientStore((s) => s.data?.organizations?.find((o) => o.id === orgId));
  return <ScreenPage title={translate('over.title', { org: org?.name ?? orgId })} />;
}
