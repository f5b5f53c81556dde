<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>TF_ParametrosRumenlink</name>
    <message>
        <source>Parâmetros Integração Rumenlink</source>
        <translation>Parámetros Integración Rumenlink</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Raça</source>
        <translation>Raza</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Tipificación</translation>
    </message>
    <message>
        <source>Idade</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Motivo Entrada DIF</source>
        <translation>Motivo de Entrada DIF</translation>
    </message>
    <message>
        <source>Monitoramento Ambiental</source>
        <translation>Monitoreo Ambiental</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Rumenlink</source>
        <translation>Rumenlink</translation>
    </message>
    <message>
        <source>Descrição Rumenlink</source>
        <translation>Descripción Rumenlink</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>%1 sem vínculo</source>
        <translation>%1 sin vínculo</translation>
    </message>
    <message>
        <source>Os vínculos abaixo não foram salvos no banco de dados:
%1

Fechar a janela e descartar essas alterações?</source>
        <translation>Los vínculos abajo no se guardaron en la base de datos:
%1

¿Cerrar la ventana y descartar esos cambios?</translation>
    </message>
    <message>
        <source>Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre os parâmetros de compra de gado primeiro.</source>
        <translation>No hay parámetros de compra de ganado (korvo_pec.parametro_ordem_compra_gado) para guardar el proveedor del monitoreo ambiental. El proveedor elegido no se guardará; registre primero los parámetros de compra de ganado.</translation>
    </message>
    <message>
        <source>Vínculo não salvo no banco de dados:</source>
        <translation>Vínculo no guardado en la base de datos:</translation>
    </message>
    <message>
        <source>, %1 com sugestão</source>
        <translation>, %1 con sugerencia</translation>
    </message>
    <message>
        <source>Sugestão: %1 - %2 (pontuação %3). Ctrl+Enter aceita.</source>
        <translation>Sugerencia: %1 - %2 (puntuación %3). Ctrl+Intro la acepta.</translation>
    </message>
    <message>
        <source>Aceitar a sugestão</source>
        <translation>Aceptar la sugerencia</translation>
    </message>
    <message>
        <source>Aceitar todas as sugestões da aba</source>
        <translation>Aceptar todas las sugerencias de la pestaña</translation>
    </message>
    <message>
        <source>Há vínculos desta aba não salvos no banco de dados. Corrija-os ou descarte-os antes de aceitar as sugestões.</source>
        <translation>Hay vínculos de esta pestaña no guardados en la base de datos. Corríjalos o descártelos antes de aceptar las sugerencias.</translation>
    </message>
    <message>
        <source>Nenhuma linha desta aba tem sugestão de vínculo.</source>
        <translation>Ninguna fila de esta pestaña tiene sugerencia de vínculo.</translation>
    </message>
    <message>
        <source>Aceitar as %1 sugestões de vínculo desta aba? Todas são gravadas juntas.</source>
        <translation>¿Aceptar las %1 sugerencias de vínculo de esta pestaña? Se guardan todas juntas.</translation>
    </message>
    <message>
        <source>Banco de dados Data_Base não encontrado.</source>
        <translation>Base de datos Data_Base no encontrada.</translation>
    </message>
    <message>
        <source>Nenhuma sugestão foi gravada; o banco de dados recusou o vínculo de:</source>
        <translation>No se guardó ninguna sugerencia; la base de datos rechazó el vínculo de:</translation>
    </message>
</context>
</TS>
