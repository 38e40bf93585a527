import type { Mirror } from './mirror';

/**
 * Texts of the groups subsystem that the frame and the invitation screen show:
 * list rows, side chats, view-once previews, mentions, invitations and joining.
 */
export const es = {
  'dms.new': 'Mensaje nuevo',
  'groups.new': 'Nuevo grupo',
  'groups.sidechat': 'Sidechat',
  'home.unreadIn': '{n} sin leer',
  'lin.open': 'Abrir',

  'side.kind': 'Sidechat',
  'side.defaultName': 'Sidechat · {excerpt}',
  'side.muted': 'Silenciado',
  'side.searchChats': 'Buscar chat, grupo o persona…',
  'side.allTitle': 'Conversaciones',
  'side.dmsTitle': 'Directos',

  'once.message': '① Mensaje',
  'once.photo': '① Foto',
  'once.voice': '① Nota de voz',

  'mention.mentionedYou': '{name} te mencionó',
  'mention.youMentioned': 'Te mencionaron',
  'mention.dropped': 'No se pudo mencionar a: {names}',
  'mention.allLabel': 'todos',

  'over.title': 'Supervisión de {org}',
  'over.entryHint': 'Mira los grupos de tu empresa sin participar en ellos.',

  'join.title': 'Unirme con código',
  'join.hint': 'El código tiene la forma ABCD-1234.',
  'join.org': '{name} te invita a {org}.',
  'join.byGroups': '{name}{org} te invita a {where}.',
  'join.asGuest': 'Invitado externo',
  'join.multi': 'Este enlace sirve para varias personas.',
  'invite.by': '{name}{org} te invita como {role}.',

  'invite.title': 'Invitación',
  'invite.forEmail': 'Esta invitación es para {email}.',
  'invite.invalid': 'La invitación ya fue usada, se revocó o venció.',
  'invite.as': 'Entrarás como {name}.',
  'invite.accept': 'Aceptar y entrar',
  'invite.accepting': 'Uniéndote…',
  'invite.have': 'Ya tengo cuenta',

  'dlg.sendInvite': 'Enviar invitación',
  'dlg.emailSent': 'Le enviamos la invitación a {email}.',
  'dlg.emailFailed':
    'No pudimos enviar el correo a {email}. Comparte el enlace por otro canal o reenvíala en un momento.',
  'dlg.linkBackup': 'Por si no le llega, también puedes compartirle este enlace:',
  'dlg.linkShare': 'Comparte este enlace con esa persona:',
  'inv.pending': 'Invitaciones pendientes',
  'inv.by': 'invitó {name}',
  'inv.expired': 'Vencida: reenvíala para renovarla',
  'inv.sentAt': 'Correo enviado el {date}',
  'inv.notSent': 'El correo no salió todavía',
  'inv.times': 'enviada {n} veces',
  'inv.resend': 'Reenviar',
  'inv.revoke': 'Revocar',
  'inv.resent': 'Listo, la reenviamos con un enlace nuevo.',
  'inv.revokeConfirm': '¿Revocar la invitación a {email}? El enlace dejará de funcionar.',
  'side.pinned': 'Fijado arriba',
  'join.label': 'Código de invitación',
  'join.look': 'Buscar invitación',
  'join.accept': 'Unirme',
};

export const en: Mirror<typeof es> = {
  'dms.new': 'New message',
  'groups.new': 'New group',
  'groups.sidechat': 'Sidechat',
  'home.unreadIn': '{n} unread',
  'lin.open': 'Open',

  'side.kind': 'Sidechat',
  'side.defaultName': 'Sidechat · {excerpt}',
  'side.muted': 'Muted',
  'side.searchChats': 'Search chat, group or person…',
  'side.allTitle': 'Conversations',
  'side.dmsTitle': 'Direct messages',

  'once.message': '① Message',
  'once.photo': '① Photo',
  'once.voice': '① Voice note',

  'mention.mentionedYou': '{name} mentioned you',
  'mention.youMentioned': 'You were mentioned',
  'mention.dropped': 'Could not mention: {names}',
  'mention.allLabel': 'everyone',

  'over.title': '{org} oversight',
  'over.entryHint': "See your company's groups without taking part in them.",

  'join.title': 'Join with a code',
  'join.hint': 'The code looks like ABCD-1234.',
  'join.org': '{name} invites you to {org}.',
  'join.byGroups': '{name}{org} invites you to {where}.',
  'join.asGuest': 'External guest',
  'join.multi': 'This link works for several people.',
  'invite.by': '{name}{org} invites you as {role}.',

  'invite.title': 'Invitation',
  'invite.forEmail': 'This invitation is for {email}.',
  'invite.invalid': 'This invitation was already used, revoked or has expired.',
  'invite.as': 'You will join as {name}.',
  'invite.accept': 'Accept and enter',
  'invite.accepting': 'Joining…',
  'invite.have': 'I already have an account',

  'dlg.sendInvite': 'Send invitation',
  'dlg.emailSent': 'We sent the invitation to {email}.',
  'dlg.emailFailed': "We couldn't email {email}. Share the link over another channel or resend it in a moment.",
  'dlg.linkBackup': 'In case it does not arrive, you can also share this link:',
  'dlg.linkShare': 'Share this link with that person:',
  'inv.pending': 'Pending invitations',
  'inv.by': 'invited by {name}',
  'inv.expired': 'Expired: resend it to renew',
  'inv.sentAt': 'Email sent on {date}',
  'inv.notSent': 'The email has not gone out yet',
  'inv.times': 'sent {n} times',
  'inv.resend': 'Resend',
  'inv.revoke': 'Revoke',
  'inv.resent': 'Done, we resent it with a new link.',
  'inv.revokeConfirm': 'Revoke the invitation to {email}? The link will stop working.',
  'side.pinned': 'Pinned to the top',
  'join.label': 'Invitation code',
  'join.look': 'Find invitation',
  'join.accept': 'Join',
};
