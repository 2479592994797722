<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="es_ES" sourcelanguage="it_IT">
<context>
    <name>CheckUpdateDlg</name>
    <message>
        <source>Verifica aggiornamenti in corso...</source>
        <translation>Buscando actualizaciones...</translation>
    </message>
</context>
<context>
    <name>LicenseAcceptanceDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ZPGui</name>
    <message>
        <source> - Chiusura applicazione</source>
        <translation> - Cierre de la aplicación</translation>
    </message>
    <message>
        <source>Sei sicuro di voler chiudere l'applicazione&lt;br&gt;</source>
        <translation>¿Seguro que desea cerrar la aplicación&lt;br&gt;</translation>
    </message>
    <message>
        <source>?&lt;br&gt;Tutte chiamate in corso verranno interrotte.</source>
        <translation>?&lt;br&gt;Todas las llamadas en curso se interrumpirán.</translation>
    </message>
    <message>
        <source>Si</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>&amp;Connetti a %1</source>
        <translation>&amp;Conectar a %1</translation>
    </message>
    <message>
        <source>&amp;Disconnetti da %1</source>
        <translation>&amp;Desconectar de %1</translation>
    </message>
    <message>
        <source>Mi&amp;nimizza</source>
        <translation>Mi&amp;nimizar</translation>
    </message>
    <message>
        <source>&amp;Ripristina</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>Impostazioni</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Invia &amp;log al supporto tecnico</source>
        <translation>Enviar &amp;registro al soporte técnico</translation>
    </message>
    <message>
        <source>&amp;Esci</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Crea &amp;Report</source>
        <translation>Crear &amp;informe</translation>
    </message>
    <message>
        <source>&amp;Pausa su tutte le code</source>
        <translation>&amp;Pausa en todas las colas</translation>
    </message>
    <message>
        <source>Utente: NON CONNESSO</source>
        <translation>Usuario: NO CONECTADO</translation>
    </message>
    <message>
        <source>Stato Code: N/D</source>
        <translation>Estado de colas: N/D</translation>
    </message>
    <message>
        <source>%1 - Phone registrato</source>
        <translation>%1 - Teléfono registrado</translation>
    </message>
    <message>
        <source>%1 - Phone non registrato</source>
        <translation>%1 - Teléfono no registrado</translation>
    </message>
    <message>
        <source>%1 - disconnesso</source>
        <translation>%1 - desconectado</translation>
    </message>
    <message>
        <source>%1 - connesso</source>
        <translation>%1 - conectado</translation>
    </message>
    <message>
        <source> - Inoltro attivo</source>
        <translation> - Desvío activo</translation>
    </message>
    <message>
        <source> - DND attivo</source>
        <translation> - No molestar activo</translation>
    </message>
    <message>
        <source> - In pausa</source>
        <translation> - En pausa</translation>
    </message>
    <message>
        <source> - Parz. In pausa</source>
        <translation> - Parc. en pausa</translation>
    </message>
    <message>
        <source>Nuovo messaggio da </source>
        <translation>Nuevo mensaje de </translation>
    </message>
</context>
<context>
    <name>ZSettingsDialog</name>
    <message>
        <source>Impostazioni</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Impostazioni CTI</source>
        <translation>Configuración CTI</translation>
    </message>
    <message>
        <source>Indirizzo PBX</source>
        <translation>Dirección de la centralita</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>username@domain</source>
        <translation>usuario@dominio</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Mostra caratteri</source>
        <translation>Mostrar caracteres</translation>
    </message>
    <message>
        <source>Modalità applicativa</source>
        <translation>Modo de la aplicación</translation>
    </message>
    <message>
        <source>Selezionare la modalità di utilizzo</source>
        <translation>Seleccione el modo de uso</translation>
    </message>
    <message>
        <source>CTI Free</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>CTI Pro</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>CTI Phone</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Seleziona lingua</source>
        <translation>Seleccione idioma</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Spagnolo</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Servizi</source>
        <translation>Servicios</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code alla risposta di una chiamata di coda</source>
        <translation>Pausar en todas las colas al contestar una llamada de cola</translation>
    </message>
    <message>
        <source>Abilita popup di ricezione chiamata</source>
        <translation>Mostrar aviso de llamada entrante</translation>
    </message>
    <message>
        <source>Importa i contatti di Microsoft Outlook</source>
        <translation>Importar los contactos de Microsoft Outlook</translation>
    </message>
    <message>
        <source>Metti in pausa su tutte le code al logout</source>
        <translation>Pausar en todas las colas al cerrar sesión</translation>
    </message>
    <message>
        <source>Servizio Copy-to-call (solo per chiamare utenze esterne)</source>
        <translation>Servicio Copy-to-call (solo números externos)</translation>
    </message>
    <message>
        <source>Avvia minimizzato come icona di sistema</source>
        <translation>Iniciar minimizado en la bandeja del sistema</translation>
    </message>
    <message>
        <source>Tasti di scelta rapida</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>Chiamata rapida</source>
        <translation>Llamada rápida</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>ALT</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>SHIFT</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Lista account</source>
        <translation>Cuentas</translation>
    </message>
    <message>
        <source>Seleziona l'account da utilizzare:</source>
        <translation>Seleccione la cuenta que desea usar:</translation>
    </message>
    <message>
        <source>Azioni automatiche</source>
        <translation>Acciones automáticas</translation>
    </message>
    <message>
        <source>Comportamento sulle chiamate in ingresso</source>
        <translation>Comportamiento con llamadas entrantes</translation>
    </message>
    <message>
        <source>Aggiungi azione</source>
        <translation>Añadir acción</translation>
    </message>
    <message>
        <source>Modifica azione</source>
        <translation>Modificar acción</translation>
    </message>
    <message>
        <source>Elimina azione</source>
        <translation>Eliminar acción</translation>
    </message>
    <message>
        <source>Applica le azioni anche agli interni</source>
        <translation>Aplicar las acciones también a las extensiones</translation>
    </message>
    <message>
        <source>Applica le azioni anche alle chiamate c2c</source>
        <translation>Aplicar las acciones también a las llamadas c2c</translation>
    </message>
    <message>
        <source>Applica le azioni anche alle chiamate uscenti</source>
        <translation>Aplicar las acciones también a las llamadas salientes</translation>
    </message>
    <message>
        <source>Impostazioni azione</source>
        <translation>Configuración de la acción</translation>
    </message>
    <message>
        <source>Evento</source>
        <translation>Evento</translation>
    </message>
    <message>
        <source>Ricezione di una chiamata</source>
        <translation>Recepción de una llamada</translation>
    </message>
    <message>
        <source>Risposta ad una chiamata</source>
        <translation>Respuesta a una llamada</translation>
    </message>
    <message>
        <source>Chiusura di una chiamata</source>
        <translation>Fin de una llamada</translation>
    </message>
    <message>
        <source>Tipologia di azione</source>
        <translation>Tipo de acción</translation>
    </message>
    <message>
        <source>Apri un url dinamico</source>
        <translation>Abrir una URL dinámica</translation>
    </message>
    <message>
        <source>Esegui un processo esterno</source>
        <translation>Ejecutar un programa externo</translation>
    </message>
    <message>
        <source>Azione</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>Inserisci campo</source>
        <translation>Insertar campo</translation>
    </message>
    <message>
        <source>Salva azione</source>
        <translation>Guardar acción</translation>
    </message>
    <message>
        <source>Avanzate</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Aggiornamenti</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti all'avvio</source>
        <translation>Buscar actualizaciones al iniciar</translation>
    </message>
    <message>
        <source>Controlla aggiornamenti ogni (minuti)</source>
        <translation>Buscar actualizaciones cada (minutos)</translation>
    </message>
    <message>
        <source>CDR</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Massimo intervallo visualizzazione (giorni)</source>
        <translation>Periodo máximo mostrado (días)</translation>
    </message>
    <message>
        <source>Impostazioni Softphone</source>
        <translation>Configuración del softphone</translation>
    </message>
    <message>
        <source>Impostazioni SIP</source>
        <translation>Configuración SIP</translation>
    </message>
    <message>
        <source>SIP Registrar</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>SIP Proxy</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Protocollo di trasporto</source>
        <translation>Protocolo de transporte</translation>
    </message>
    <message>
        <source>Usa SIP Registrar locale</source>
        <translation>Usar el SIP Registrar local</translation>
    </message>
    <message>
        <source>Preferenze Codec Audio</source>
        <translation>Preferencias de códecs de audio</translation>
    </message>
    <message>
        <source>Certificati...</source>
        <translation>Certificados...</translation>
    </message>
    <message>
        <source>Impostazioni audio</source>
        <translation>Configuración de audio</translation>
    </message>
    <message>
        <source>Device per la suoneria</source>
        <translation>Dispositivo para el timbre</translation>
    </message>
    <message>
        <source>Device per il microfono</source>
        <translation>Dispositivo para el micrófono</translation>
    </message>
    <message>
        <source>Device per lo speaker</source>
        <translation>Dispositivo para el altavoz</translation>
    </message>
    <message>
        <source>CTI vers. </source>
        <translation>CTI vers. </translation>
    </message>
    <message>
        <source>IN</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Chiamata in arrivo (squillo)</source>
        <translation>Llamada entrante (sonando)</translation>
    </message>
    <message>
        <source>RIS</source>
        <translation>RES</translation>
    </message>
    <message>
        <source>FIN</source>
        <translation>FIN</translation>
    </message>
    <message>
        <source>Chiusura di una chiamata (riaggancio)</source>
        <translation>Fin de una llamada (colgar)</translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Apri un Url personalizzato</source>
        <translation>Abrir una URL personalizada</translation>
    </message>
    <message>
        <source>EXE</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Esegui un processo o uno script</source>
        <translation>Ejecutar un programa o un script</translation>
    </message>
    <message>
        <source>E</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Evento a cui collegare l'azione</source>
        <translation>Evento al que se vincula la acción</translation>
    </message>
    <message>
        <source>T.A.</source>
        <translation>T.A.</translation>
    </message>
    <message>
        <source>Tipologia di azione da avviare</source>
        <translation>Tipo de acción que se inicia</translation>
    </message>
    <message>
        <source>Dettaglio azione</source>
        <translation>Detalle de la acción</translation>
    </message>
    <message>
        <source>Hash</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>ZctiAction</name>
    <message>
        <source>Numero del chiamante</source>
        <translation>Número del llamante</translation>
    </message>
    <message>
        <source>Nome del chiamante</source>
        <translation>Nombre del llamante</translation>
    </message>
    <message>
        <source>Azienda del chiamante</source>
        <translation>Empresa del llamante</translation>
    </message>
    <message>
        <source>Reparto del chiamante</source>
        <translation>Departamento del llamante</translation>
    </message>
    <message>
        <source>Numero interno</source>
        <translation>Número de extensión</translation>
    </message>
    <message>
        <source>Nome della coda</source>
        <translation>Nombre de la cola</translation>
    </message>
    <message>
        <source>ID della chiamata</source>
        <translation>ID de la llamada</translation>
    </message>
    <message>
        <source>Numero chiamato</source>
        <translation>Número llamado</translation>
    </message>
</context>
<context>
    <name>ZeltronaCTI</name>
    <message>
        <source>Offline</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Stato Interno non disponibile</source>
        <translation>Estado de la extensión no disponible</translation>
    </message>
    <message>
        <source>L'interno sta squillando</source>
        <translation>La extensión está sonando</translation>
    </message>
    <message>
        <source>Interno in conversazione</source>
        <translation>Extensión en conversación</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Disponibile</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Fuori</source>
        <translation>Ausente</translation>
    </message>
    <message>
        <source>Occupato</source>
        <translation>Ocupado</translation>
    </message>
    <message>
        <source>Non disponibile</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>Interno libero</source>
        <translation>Extensión libre</translation>
    </message>
    <message>
        <source>Interno occupato</source>
        <translation>Extensión ocupada</translation>
    </message>
    <message>
        <source>Interno in attesa</source>
        <translation>Extensión en espera</translation>
    </message>
</context>
<context>
    <name>dlgAuthentication</name>
    <message>
        <source>Authentication</source>
        <translation>Autenticación</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
</context>
<context>
    <name>dlgPasswordPrompt</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Il file di configurazione non contiene password.&lt;br&gt;Inserire la password da utilizzare:</source>
        <translation>El archivo de configuración no contiene contraseña.&lt;br&gt;Introduzca la contraseña que desea usar:</translation>
    </message>
</context>
<context>
    <name>wdgAccountItem</name>
    <message>
        <source>#wdgAccountItem { border-bottom: 1px solid lightgray; }
* { background: transparent; }
#lblAccount { font-weight: bold; font-family: "Helvetica"; }
#lblDevice, #lblUserAgent, #lblNote { font-style: italic; font-family: "Helvetica"; }
#lblMac { font-family: "Helvetica"; }</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Account:</source>
        <translation>Cuenta:</translation>
    </message>
    <message>
        <source>Device configurato:</source>
        <translation>Dispositivo configurado:</translation>
    </message>
    <message>
        <source>Utilizzato da:</source>
        <translation>Usado por:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notas:</translation>
    </message>
</context>
<context>
    <name>wdgActiveLine</name>
    <message>
        <source>Chiamata in corso</source>
        <translation>Llamada en curso</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Trasferimento senza offerta</source>
        <translation>Transferencia sin consulta</translation>
    </message>
    <message>
        <source>Annulla trasferimento</source>
        <translation>Cancelar transferencia</translation>
    </message>
    <message>
        <source>Trasferimento con offerta</source>
        <translation>Transferencia con consulta</translation>
    </message>
    <message>
        <source>Parcheggio di chiamata</source>
        <translation>Aparcar llamada</translation>
    </message>
    <message>
        <source>Messa in pausa</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Registrazione chiamata</source>
        <translation>Grabar llamada</translation>
    </message>
    <message>
        <source>Termina chiamata</source>
        <translation>Terminar llamada</translation>
    </message>
    <message>
        <source>Inoltra al cellulare</source>
        <translation>Desviar al móvil</translation>
    </message>
    <message>
        <source>Chiudi</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Avvio chiamata...</source>
        <translation>Iniciando llamada...</translation>
    </message>
    <message>
        <source>Trasferimento a %1 in corso</source>
        <translation>Transfiriendo a %1</translation>
    </message>
    <message>
        <source>Trasferimento in corso</source>
        <translation>Transferencia en curso</translation>
    </message>
    <message>
        <source>Chiamata terminata</source>
        <translation>Llamada terminada</translation>
    </message>
    <message>
        <source>Annulla trasferimento della chiamata</source>
        <translation>Cancelar la transferencia de la llamada</translation>
    </message>
    <message>
        <source>Completa trasferimento</source>
        <translation>Completar transferencia</translation>
    </message>
    <message>
        <source>Converti in trasferimento senza offerta</source>
        <translation>Convertir en transferencia sin consulta</translation>
    </message>
    <message>
        <source> con </source>
        <translation> con </translation>
    </message>
    <message>
        <source>Trasferisci senza offerta</source>
        <translation>Transferir sin consulta</translation>
    </message>
</context>
<context>
    <name>wdgBookedLine</name>
    <message>
        <source>Clicca qui per riprendere la chiamata</source>
        <translation>Haga clic aquí para recuperar la llamada</translation>
    </message>
    <message>
        <source>Chiamata prenotata</source>
        <translation>Llamada reservada</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Annulla prenotazione</source>
        <translation>Cancelar reserva</translation>
    </message>
</context>
<context>
    <name>wdgIncomingCallLine</name>
    <message>
        <source>Chiamata in arrivo</source>
        <translation>Llamada entrante</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Rispondi</source>
        <translation>Contestar</translation>
    </message>
    <message>
        <source>Rifiuta</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <source>Inoltra chiamata</source>
        <translation>Desviar llamada</translation>
    </message>
    <message>
        <source>Ignora</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source> da </source>
        <translation> de </translation>
    </message>
</context>
<context>
    <name>wdgInfoLineBase</name>
    <message>
        <source>Coda:</source>
        <translation>Cola:</translation>
    </message>
    <message>
        <source>Gruppo:</source>
        <translation>Grupo:</translation>
    </message>
    <message>
        <source>Ritorno da:</source>
        <translation>Retorno de:</translation>
    </message>
</context>
<context>
    <name>wdgOnHoldLine</name>
    <message>
        <source>Clicca qui per riprendere la chiamata</source>
        <translation>Haga clic aquí para recuperar la llamada</translation>
    </message>
    <message>
        <source>Chiamata in attesa</source>
        <translation>Llamada en espera</translation>
    </message>
    <message>
        <source>Coda: </source>
        <translation>Cola: </translation>
    </message>
    <message>
        <source>Riprendi chiamata</source>
        <translation>Recuperar llamada</translation>
    </message>
    <message>
        <source>Termina chiamata</source>
        <translation>Terminar llamada</translation>
    </message>
    <message>
        <source>Inoltro al cellulare</source>
        <translation>Desvío al móvil</translation>
    </message>
    <message>
        <source> da </source>
        <translation> de </translation>
    </message>
    <message>
        <source>SIP Account: %1</source>
        <translation>Cuenta SIP: %1</translation>
    </message>
</context>
<context>
    <name>wdgZeltronaPhone</name>
    <message>
        <source>ZeltronaCTI Free</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>*</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Numero da chiamare</source>
        <translation>Número que marcar</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Avvia chiamata&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Iniciar llamada&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Avvia chiamata</source>
        <translation>Iniciar llamada</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mute/Unmute Input Audio</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Ch. in coda</source>
        <translation>Llam. en cola</translation>
    </message>
    <message>
        <source>Stato connessione ZCTI</source>
        <translation>Estado de la conexión ZCTI</translation>
    </message>
    <message>
        <source>Stato: NON CONNESSO</source>
        <translation>Estado: NO CONECTADO</translation>
    </message>
    <message>
        <source>Qualità della chiamata</source>
        <translation>Calidad de la llamada</translation>
    </message>
    <message>
        <source>Preferiti</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>Interni</source>
        <translation>Extensiones</translation>
    </message>
    <message>
        <source>Cerca interno</source>
        <translation>Buscar extensión</translation>
    </message>
    <message>
        <source>Rubrica</source>
        <translation>Agenda</translation>
    </message>
    <message>
        <source>Cerca contatto in rubrica</source>
        <translation>Buscar contacto en la agenda</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Aggiungi contatto&lt;br/&gt;in rubrica&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Añadir contacto&lt;br/&gt;a la agenda&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Aggiungi contatto</source>
        <translation>Añadir contacto</translation>
    </message>
    <message>
        <source>Attendere prego - Importazione contatti in corso...</source>
        <translation>Espere, por favor - importando contactos...</translation>
    </message>
    <message>
        <source>Recenti</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Cerca contatto</source>
        <translation>Buscar contacto</translation>
    </message>
    <message>
        <source>Cerca nel registro chiamate</source>
        <translation>Buscar en el registro de llamadas</translation>
    </message>
    <message>
        <source>Filtro Registro</source>
        <translation>Filtro del registro</translation>
    </message>
    <message>
        <source>Da</source>
        <translation>Desde</translation>
    </message>
    <message>
        <source>Filtro - dalla data</source>
        <translation>Filtro - desde la fecha</translation>
    </message>
    <message>
        <source>A</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>Filtro - alla data</source>
        <translation>Filtro - hasta la fecha</translation>
    </message>
    <message>
        <source>Non sono presenti chiamate nell'intervallo temporale selezionato.</source>
        <translation>No hay llamadas en el periodo seleccionado.</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Colas</translation>
    </message>
    <message>
        <source> Periodo di raccolta delle statistiche:</source>
        <translation> Periodo de las estadísticas:</translation>
    </message>
    <message>
        <source>Da:</source>
        <translation>Desde:</translation>
    </message>
    <message>
        <source>A:</source>
        <translation>Hasta:</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Voicemail</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Nessun messaggio in casella vocale</source>
        <translation>No hay mensajes en el buzón de voz</translation>
    </message>
    <message>
        <source>Opzioni</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Visualizza</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>Trasparenza</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Modalità estesa</source>
        <translation>Modo extendido</translation>
    </message>
    <message>
        <source>Modalità ridotta</source>
        <translation>Modo reducido</translation>
    </message>
    <message>
        <source>Sempre in primo piano</source>
        <translation>Siempre visible</translation>
    </message>
    <message>
        <source>adjust Size</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>updateGeometry</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>0% (opaco)</source>
        <translation>0% (opaco)</translation>
    </message>
    <message>
        <source>20%</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>40%</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>60%</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>80% (appena visibile)</source>
        <translation>80% (apenas visible)</translation>
    </message>
    <message>
        <source>Italiano</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>Inglese</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Mostra tastierino numerico</source>
        <translation>Mostrar teclado numérico</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Mostra pulsanti funzione</source>
        <translation>Mostrar botones de función</translation>
    </message>
    <message>
        <source>Mostra numero chiamate in coda</source>
        <translation>Mostrar número de llamadas en cola</translation>
    </message>
    <message>
        <source>Mostra volumi</source>
        <translation>Mostrar volúmenes</translation>
    </message>
</context>
</TS>