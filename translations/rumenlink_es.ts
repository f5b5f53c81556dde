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
        <source>Os vínculos abaixo não foram salvos no banco de dados:
%1

Fechar a janela e descartar essas alterações?</source>
        <translation>Los vínculos abajo no se guardaron en la base de datos:
%1

¿Cerrar la ventana y descartar esos cambios?</translation>
    </message>
</context>
<context>
    <name>MappingTabPage</name>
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
        <source>%1 sem vínculo</source>
        <translation>%1 sin vínculo</translation>
    </message>
    <message>
        <source>, %1 com sugestão</source>
        <translation>, %1 con sugerencia</translation>
    </message>
    <message>
        <source>Vínculo não salvo no banco de dados:</source>
        <translation>Vínculo no guardado en la base de datos:</translation>
    </message>
    <message>
        <source>Sugestão: %1 - %2 (pontuação %3). %4 aceita.</source>
        <translation>Sugerencia: %1 - %2 (puntuación %3). %4 la acepta.</translation>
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
        <source>Nenhuma sugestão foi gravada; o banco de dados recusou um vínculo:</source>
        <translation>No se guardó ninguna sugerencia; la base de datos rechazó un vínculo:</translation>
    </message>
    <message>
        <source>%1 linhas foram vinculadas por outro usuário enquanto você decidia; o vínculo dele foi mantido.</source>
        <translation>%1 filas fueron vinculadas por otro usuario mientras usted decidía; se mantuvo su vínculo.</translation>
    </message>
    <message>
        <source>A linha abaixo não existe mais no banco de dados (outro usuário a removeu); o seu vínculo não foi gravado:
%1</source>
        <translation>La fila de abajo ya no existe en la base de datos (otro usuario la eliminó); su vínculo no se guardó:
%1</translation>
    </message>
    <message>
        <source>sem vínculo</source>
        <translation>sin vínculo</translation>
    </message>
    <message>
        <source>Outro usuário alterou este vínculo depois que você o leu:
%1

Gravado agora: %2
O seu: %3

Gravar o seu vínculo no lugar do gravado? Não mantém o vínculo gravado.</source>
        <translation>Otro usuario cambió este vínculo después de que usted lo leyó:
%1

Guardado ahora: %2
El suyo: %3

¿Guardar su vínculo en lugar del guardado? No mantiene el vínculo guardado.</translation>
    </message>
    <message>
        <source>Código Qualidade Rumenlink não localizado. Por favor verifique</source>
        <translation>Código de Calidad Rumenlink no encontrado. Por favor verifique</translation>
    </message>
    <message>
        <source>Código Rumenlink para Raça não localizado. Verifique.</source>
        <translation>Código Rumenlink para Raza no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Tipificação não localizado. Verifique.</source>
        <translation>Código Rumenlink para Tipificación no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Idade não localizado. Verifique.</source>
        <translation>Código Rumenlink para Edad no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Espécie não localizado. Verifique.</source>
        <translation>Código Rumenlink para Especie no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Destino não localizado. Verifique.</source>
        <translation>Código Rumenlink para Destino no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Código Rumenlink para Motivo Entrada DIF não localizado. Verifique.</source>
        <translation>Código Rumenlink para Motivo de Entrada DIF no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Desfazer a última alteração de vínculo</source>
        <translation>Deshacer el último cambio de vínculo</translation>
    </message>
    <message>
        <source>A alteração não foi desfeita no banco de dados:</source>
        <translation>El cambio no se deshizo en la base de datos:</translation>
    </message>
    <message>
        <source>%1 vínculos foram alterados por outro usuário depois desta alteração; o vínculo dele foi mantido.</source>
        <translation>%1 vínculos fueron cambiados por otro usuario después de este cambio; se mantuvo su vínculo.</translation>
    </message>
</context>
<context>
    <name>MonitoringTab</name>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre os parâmetros de compra de gado primeiro.</source>
        <translation>No hay parámetros de compra de ganado (korvo_pec.parametro_ordem_compra_gado) para guardar el proveedor del monitoreo ambiental. El proveedor elegido no se guardará; registre primero los parámetros de compra de ganado.</translation>
    </message>
    <message>
        <source>O código do fornecedor é um número: "%1" não é um código de fornecedor.</source>
        <translation>El código del proveedor es un número: "%1" no es un código de proveedor.</translation>
    </message>
    <message>
        <source>Fornecedor %1 não localizado. Verifique.</source>
        <translation>Proveedor %1 no encontrado. Verifique.</translation>
    </message>
    <message>
        <source>Fornecedor do monitoramento ambiental não salvo no banco de dados:</source>
        <translation>Proveedor del monitoreo ambiental no guardado en la base de datos:</translation>
    </message>
    <message>
        <source>Outro usuário trocou o fornecedor do monitoramento ambiental depois que você o leu.

Gravado agora: %1
O seu: %2

Gravar o seu fornecedor no lugar do gravado? Não mantém o fornecedor gravado.</source>
        <translation>Otro usuario cambió el proveedor del monitoreo ambiental después de que usted lo leyó.

Guardado ahora: %1
El suyo: %2

¿Guardar su proveedor en lugar del guardado? No mantiene el proveedor guardado.</translation>
    </message>
    <message>
        <source>nenhum</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Monitoramento Ambiental: fornecedor %1</source>
        <translation>Monitoreo Ambiental: proveedor %1</translation>
    </message>
</context>
<context>
    <name>SaveFailure</name>
    <message>
        <source>o banco de dados está ocupado: outro usuário está gravando os mesmos dados. Tente de novo em instantes.</source>
        <translation>la base de datos está ocupada: otro usuario está guardando los mismos datos. Inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>o banco de dados está aberto somente para leitura.</source>
        <translation>la base de datos está abierta solo para lectura.</translation>
    </message>
    <message>
        <source>o seu usuário não tem permissão para gravar estes dados.</source>
        <translation>su usuario no tiene permiso para guardar estos datos.</translation>
    </message>
    <message>
        <source>a conexão com o banco de dados foi perdida.</source>
        <translation>se perdió la conexión con la base de datos.</translation>
    </message>
</context>
</TS>
