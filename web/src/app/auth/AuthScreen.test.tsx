import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { ApiError } from '../../core/apiError';
import { clientStore } from '../../core/store/clientStore';
import { AuthScreen } from './AuthScreen';
import { show, type Shown } from '../../frame/testing/render';

let screen: Shown;
const $ = <T extends HTMLElement = HTMLElement>(selector: string) => screen.$<T>(selector);
const type = (selector: string, value: string) => screen.type(selector, value);
const press = (element: Element | null | undefined) => screen.press(element);
const submit = () => screen.submit();
const host = () => screen.host;

beforeEach(() => setLanguage('es'));
afterEach(() => {
  screen.unmount();
});

describe('AuthScreen', () => {
  it('joining with a valid invitation shows the card, fills the email and hides the company', async () => {
    const preview = vi.spyOn(clientStore, 'previewOrgInvitation').mockResolvedValue({
      orgName: 'Andes Logística',
      email: 'nuevo@andes.test',
      valid: true,
      invitedByName: 'Ana',
      groupNames: ['Operaciones', 'Flota'],
    });
    screen = await show('/signup?org=tok-12345', <AuthScreen mode="signup" after={null} />);
    expect(preview).toHaveBeenCalledWith('tok-12345');
    expect($('.auth-joining')!.textContent).toBe(
      'Te unes a Andes LogísticaAna te invitó a su empresa.Entras también a Operaciones, Flota.',
    );
    expect($<HTMLInputElement>('input[type="email"]')!.value).toBe('nuevo@andes.test');
    expect($('input[autocomplete="organization"]')).toBeNull();
    expect($('button[type="submit"]')!.textContent).toBe('Crear cuenta y unirme');
  });

  it('an invalid invitation says so and disables the button', async () => {
    vi.spyOn(clientStore, 'previewOrgInvitation').mockResolvedValue({ orgName: 'Andes', valid: false });
    screen = await show('/signup?org=tok-12345', <AuthScreen mode="signup" after={null} />);
    expect($('.auth-joining')!.textContent).toContain('La invitación a la empresa ya no es válida.');
    expect($<HTMLButtonElement>('button[type="submit"]')!.disabled).toBe(true);
  });

  it('sign-up joining sends the invitation token and no company', async () => {
    vi.spyOn(clientStore, 'previewOrgInvitation').mockResolvedValue({ orgName: 'Andes', valid: true, email: 'x@andes.test' });
    const signup = vi.spyOn(clientStore, 'signup').mockResolvedValue();
    screen = await show('/signup?org=tok-12345', <AuthScreen mode="signup" after="/agenda" />);
    await type('input[autocomplete="name"]', 'Elena');
    await type('input[type="password"]', 'una-clave-larga');
    await submit();
    expect(signup).toHaveBeenCalledWith({ name: 'Elena', email: 'x@andes.test', password: 'una-clave-larga', orgInviteToken: 'tok-12345' });
    expect(location.pathname).toBe('/agenda');
  });

  it('a next invitation fills an empty email but never a typed one', async () => {
    let answer!: (v: { valid: boolean; email: string }) => void;
    const preview = vi.spyOn(clientStore, 'previewInvitation').mockReturnValue(new Promise((r) => (answer = r)));
    screen = await show('/login', <AuthScreen mode="login" after="/invite/a%2Bb" />);
    expect(preview).toHaveBeenCalledWith('a+b');
    await type('input[type="email"]', 'mio@x.test');
    await act(async () => answer({ valid: true, email: 'invitado@x.test' }));
    expect($<HTMLInputElement>('input[type="email"]')!.value).toBe('mio@x.test');
  });

  it('a sign-up the service wants confirmed shows the card with its details, and returns to the form', async () => {
    vi.spyOn(clientStore, 'signup').mockRejectedValue(
      new ApiError(403, 'email_confirm_sent', 'sent', { email: 'e@caribe.test', orgName: 'Caribe Textiles' }),
    );
    screen = await show('/signup', <AuthScreen mode="signup" after={null} />);
    await type('input[autocomplete="name"]', 'Elena');
    await type('input[type="email"]', 'typed@caribe.test');
    await type('input[type="password"]', 'una-clave-larga');
    await submit();
    expect($('h1')!.textContent).toBe('📬 Revisa tu correo');
    expect(host().textContent).toContain('Te enviamos un enlace a e@caribe.test. Ábrelo y toca «Confirmar» para unirte a Caribe Textiles.');
    await press([...host().querySelectorAll('button')].find((b) => b.textContent === 'Usar otro correo')!);
    expect($<HTMLInputElement>('input[type="email"]')!.value).toBe('typed@caribe.test');
  });

  it('a failed sign-in shows its text, keeps the form and clears busy', async () => {
    vi.spyOn(clientStore, 'login').mockRejectedValue(new ApiError(401, 'unauthorized', ''));
    screen = await show('/login', <AuthScreen mode="login" after={null} />);
    await type('input[type="email"]', 'ana@andes.test');
    await type('input[type="password"]', 'mal');
    await submit();
    expect($('[role="alert"]')!.textContent).toBe('Correo o contraseña incorrectos');
    expect($<HTMLButtonElement>('button[type="submit"]')!.disabled).toBe(false);
    expect($<HTMLInputElement>('input[type="email"]')!.value).toBe('ana@andes.test');
  });

  it('single sign-on in sign-up mode needs the company, sent trimmed', async () => {
    const start = vi.spyOn(clientStore, 'ssoStartUrl').mockRejectedValue(new ApiError(0, 'network', 'x'));
    screen = await show('/signup', <AuthScreen mode="signup" after={null} />);
    await press($('.sso-btn'));
    expect($('[role="alert"]')!.textContent).toBe('Escribe el nombre de tu empresa antes de continuar.');
    expect(start).not.toHaveBeenCalled();
    await type('.sso input[autocomplete="organization"]', '  Nueva SAS ');
    await press($('.sso-btn'));
    expect(start).toHaveBeenCalledWith('google', { next: undefined, orgName: 'Nueva SAS' });
  });

  it('the switch line keeps next and drops org', async () => {
    vi.spyOn(clientStore, 'previewOrgInvitation').mockResolvedValue({ orgName: 'Andes', valid: true });
    screen = await show('/signup?org=tok&next=%2Fagenda', <AuthScreen mode="signup" after="/agenda" />);
    expect($('.auth-switch a')!.getAttribute('href')).toBe('/login?next=%2Fagenda');
  });

  it.each([
    ['es', 'Tus mensajes sin enviar se enviarán al volver a entrar.'],
    ['en', 'Your unsent messages will be sent when you sign in again.'],
  ] as const)('after a sign-out the service caused, says in %s that the unsent messages wait, and shows why the start ended', async (language, note) => {
    setLanguage(language);
    clientStore.set({ status: 'anonymous', unsentKept: true, startError: new Error('The database connection is closing.') });
    try {
      screen = await show('/login', <AuthScreen mode="login" after={null} />);
      expect($('.auth-unsent')!.textContent).toBe(note);
      expect($('[role="alert"]')!.textContent).toBe('The database connection is closing.');
    } finally {
      clientStore.set({ unsentKept: undefined, startError: undefined });
    }
  });
});
