// The pages opened from links sent to people: confirming a sign-up, accepting an invitation, and
// letting an outside AI assistant act for the user. Each shows its title here; what it asks of the
// service comes with the requests it needs.
import { translate } from '../../frame/i18n';
import { PublicPage } from '../../frame/screens/PublicPage';

/** The page of a sign-up confirmation link. */
export function ConfirmSignupScreen({ token }: { token: string }) {
  return <PublicPage title={translate('confirm.button')} detail={token} />;
}

/** The page of an invitation link. */
export function InviteScreen({ token }: { token: string }) {
  return <PublicPage title={translate('invite.title')} detail={token} />;
}

/** The consent page of an outside AI assistant. */
export function McpAuthorizeScreen() {
  return <PublicPage title={translate('mcpAuth.titleGeneric')} />;
}
