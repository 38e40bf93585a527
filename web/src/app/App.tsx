import { Fragment, Suspense, useEffect, useRef, type ReactNode } from 'react';
import { useClientStore } from '../core/store/clientStore';
import { AuthScreen } from './auth/AuthScreen';
import { SsoReturnScreen } from './auth/SsoReturnScreen';
import { markOnce } from '../conversations/view/markOnce';
import { ReactionPickerHost } from '../conversations/messages/ReactionPickerHost';
import { CallWindow, IncomingCallDialog, OtherDeviceCallBar } from '../calls/CallHosts';
import { BookingLazy } from '../calls/BookingLazy';
import { GuestCallLazy } from '../calls/GuestCallLazy';
import { FileLinkLazy } from '../files/FileLinkLazy';
import { useLanguage } from '../frame/i18n';
import { GridTray } from '../frame/grid/GridTray';
import { useGridSideOpen } from '../frame/grid/hooks';
import { AppLayout } from './layout/AppLayout';
import { ContextMenuHost, OverlayHost, ToastHost } from '../frame/overlays';
import { MessageBubbles, useDocumentTitle } from '../frame/notices';
import { UpdateBar } from '../frame/updates/UpdateBar';
import { RouteScreen } from './RouteScreen';
import { safeNextPath } from './nextPath';
import { lazyScreen, ScreenLoading } from '../frame/screens/lazyScreen';
import { PublicPageGuard } from '../frame/screens/PublicPageGuard';
import { getQueryParam, navigate, parseRoute, usePathname, withBase, type Route, type RouteName } from '../frame/router';

/** The routes an anonymous user may open. */
export const publicRoutes: ReadonlySet<RouteName> = new Set<RouteName>([
  'login',
  'signup',
  'invite',
  'sso',
  'guestCall',
  'fileLink',
  'room',
  'booking',
  'bookingManage',
  'bookingHome',
  'confirmSignup',
]);

type Status = 'loading' | 'anonymous' | 'ready';

// Pages reached only from a mailed or shared link load when one is opened.
const ConfirmSignupScreen = lazyScreen(() => import('./auth/AccountLinkScreens'), 'ConfirmSignupScreen');
const InviteScreen = lazyScreen(() => import('./auth/AccountLinkScreens'), 'InviteScreen');
const McpAuthorizeScreen = lazyScreen(() => import('./auth/AccountLinkScreens'), 'McpAuthorizeScreen');

const onDemand = (screen: ReactNode) => <Suspense fallback={<ScreenLoading />}>{screen}</Suspense>;

function loginPathFor(route: Route, path: string): string {
  if (path === '/') return '/login';
  const next = route.name === 'mcpAuthorize' ? path + location.search : path;
  return `/login?next=${encodeURIComponent(next)}`;
}

/** Sends signed-out users to sign in, and signed-in users away from the sign-in pages. */
function useRedirects(status: Status, route: Route, path: string): void {
  const previous = useRef<Status | null>(null);
  useEffect(() => {
    const before = previous.current;
    previous.current = status;
    if (status === 'anonymous' && !publicRoutes.has(route.name)) {
      navigate(loginPathFor(route, path), true);
    } else if (status === 'ready' && route.name === 'signup' && getQueryParam('org') && before !== 'anonymous') {
      // A signed-in user followed a sign-up link of an organization: that is an invitation to accept.
      navigate(`/invite/${encodeURIComponent(getQueryParam('org') ?? '')}`, true);
    } else if (status === 'ready' && (route.name === 'login' || route.name === 'signup')) {
      navigate(safeNextPath() ?? '/', true);
    }
    if (status === 'ready') markOnce('tolmur:ready');
  }, [status, route.name, path]);
}

// index.html carries the same markup, so the window's first paint shows it before any script has run.
function StartScreen() {
  return (
    <div className="start-screen">
      <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={128} height={56} />
    </div>
  );
}

/** The screen of the route; it is built anew when the language changes. */
function chooseScreen(status: Status, route: Route): ReactNode {
  switch (route.name) {
    case 'fileLink':
      return (
        <PublicPageGuard>
          <FileLinkLazy token={route.token ?? ''} />
        </PublicPageGuard>
      );
    case 'guestCall':
    case 'room':
      return (
        <>
          <PublicPageGuard>
            <GuestCallLazy token={route.name === 'guestCall' ? route.token : undefined} room={route.code} />
          </PublicPageGuard>
          <ToastHost />
        </>
      );
    case 'booking':
    case 'bookingManage':
    case 'bookingHome':
      return (
        <>
          <PublicPageGuard>
            <BookingLazy route={route} />
          </PublicPageGuard>
          <ToastHost />
        </>
      );
  }
  if (status === 'loading') return <StartScreen />;
  if (route.name === 'sso') return <SsoReturnScreen />;
  if (route.name === 'confirmSignup') return onDemand(<ConfirmSignupScreen token={route.token ?? ''} />);
  if (route.name === 'invite') return onDemand(<InviteScreen token={route.token ?? ''} />);
  if (status === 'anonymous') {
    return <AuthScreen mode={route.name === 'signup' ? 'signup' : 'login'} after={safeNextPath()} />;
  }
  if (route.name === 'login' || route.name === 'signup') return null;
  if (route.name === 'mcpAuthorize') return onDemand(<McpAuthorizeScreen />);
  return (
    <AppLayout route={route}>
      <RouteScreen route={route} />
    </AppLayout>
  );
}

/** Whether the route shows the signed-in frame, which carries the global hosts. */
function showsFrame(status: Status, route: Route): boolean {
  return status === 'ready' && !publicRoutes.has(route.name) && route.name !== 'mcpAuthorize';
}

/** The root: turns the current route into a screen and keeps signed-out users on the sign-in page. */
export function App() {
  const path = usePathname();
  const status = useClientStore((s) => s.status);
  const language = useLanguage();
  const route = parseRoute(path);
  const sideGrid = useGridSideOpen();
  useRedirects(status, route, path);
  useDocumentTitle();
  const gridVisible = route.name === 'conversation' || route.name === 'grid' || (sideGrid && (route.name === 'whatsapp' || route.name === 'mail'));
  return (
    <>
      <Fragment key={language}>{chooseScreen(status, route)}</Fragment>
      {showsFrame(status, route) ? (
        <>
          <UpdateBar />
          <GridTray gridVisible={gridVisible} />
          <ContextMenuHost />
          <OverlayHost />
          <ToastHost />
          <MessageBubbles />
          <ReactionPickerHost />
          <CallWindow />
          <IncomingCallDialog />
          <OtherDeviceCallBar />
        </>
      ) : null}
    </>
  );
}
