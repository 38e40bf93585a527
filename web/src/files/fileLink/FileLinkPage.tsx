import { translate } from '../../frame/i18n';
import { PublicPage } from '../../frame/screens/PublicPage';

/** The public page of a shared file, open to anyone holding its link. */
export default function FileLinkPage({ token }: { token: string }) {
  return <PublicPage title={translate('flink.title')} detail={token} />;
}
